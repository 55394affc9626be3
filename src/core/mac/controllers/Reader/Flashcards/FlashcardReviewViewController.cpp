#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/IsDarkMode.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/ImageTextStateButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/images/PercentCircleView.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/CardAnimations.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FlashcardCardReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckReviewViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSColorSwatch.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t knownLevel = 100;
constexpr std::int32_t dontKnowLevel = 0;
constexpr CGFloat barHeight = 72;
constexpr CGFloat cardTop = 40;
constexpr CGFloat cardSide = 96;
constexpr CGFloat markRoom = 110;
constexpr CGFloat starSize = 11;

void setAllHidden(std::initializer_list<std::shared_ptr<NSView>> views, bool hidden)
{
  for (const auto& view : views)
    if (view)
      view->setHidden(hidden);
}

template <class View>
std::shared_ptr<NSView> reviewView(const std::shared_ptr<View>& view)
{
  return std::static_pointer_cast<NSView>(view);
}

// The label and help of a control read from its tool tip.
void labelFromToolTip(NSView& view)
{
  view.setAccessibilityLabel(view.toolTip());
  view.setAccessibilityHelp(std::nullopt);
}

std::shared_ptr<NSTextField> makeLabel(NSRect frame, CGFloat size, NSTextAlignment alignment)
{
  auto label = NSTextField::labelWithString("");
  label->setFrame(frame);
  label->setFont(NSFont::systemFont(size));
  label->setAlignment(alignment);
  return label;
}

ButtonWithImageSpace::Setup studyButtonSetup(const std::string& title, const std::string& image)
{
  ButtonWithImageSpace::Setup setup;
  setup.title = title;
  setup.textColor = paletteBrandPrimary();
  setup.mouseOverTextColor = paletteBrightText();
  setup.font = NSFont::systemFont(20);
  setup.maxRows = 1;
  setup.imageSpacing = 16;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteAllOnes();
  setup.mouseOverBackgroundColor = paletteBrandPrimary();
  setup.centered = true;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = NSImage::imageNamed(image);
  setup.imageColor = paletteBrandPrimary();
  setup.mouseOverImageColor = paletteBrightText();
  setup.circleOnMouseOver = false;
  setup.isBigButton = false;
  return setup;
}

std::string markLabel(const std::string& name, bool on)
{
  return String::format(on ? NSLocalizedString("%@, selected") : NSLocalizedString("%@, not selected"),
                        NSLocalizedString(name));
}

} // namespace

FlashcardReviewViewController::FlashcardReviewViewController(const NSCoder& coder)
    : NSViewController(coder), frontHandler(std::make_shared<JQImageHandler>()),
      backHandler(std::make_shared<JQImageHandler>()),
      randomUniform([](std::uint32_t bound) { return arc4random_uniform(bound); }),
      paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>())
{
  buttonBackground = std::make_shared<NSImage>(NSSize{44, 44});
  buttonBackground->lockFocus();
  drawSwatch(*NSColor::white(), NSRect(0, 0, 44, 44));
  buttonBackground->unlockFocus();
}

FlashcardReviewViewController::~FlashcardReviewViewController()
{
  if (timer)
    timer->invalidate();
}

std::shared_ptr<FlashcardReviewViewController> FlashcardReviewViewController::strongSelf()
{
  return std::static_pointer_cast<FlashcardReviewViewController>(shared_from_this());
}

std::weak_ptr<FlashcardReviewViewController> FlashcardReviewViewController::weakSelf() { return strongSelf(); }

const NotificationCenterClient& FlashcardReviewViewController::notificationCenter() const
{
  return notificationCenter_();
}

std::shared_ptr<ProgressIndicatorViewController> FlashcardReviewViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    const auto common = make<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*common);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

// MARK: The view

void FlashcardReviewViewController::loadView()
{
  theView = make<FlippedBasicView>(NSRect{0, 0, 800, 600});
  setView(theView);

  flashcardView = make<FlippedBasicView>(NSRect{});
  reviewWeakOrAllView = make<FlippedBasicView>(NSRect{});
  reviewAllButton = make<ButtonWithImageSpace>(NSRect{0, 0, 360, 44});
  reviewWeakButton = make<ButtonWithImageSpace>(NSRect{0, 0, 360, 44});
  reviewWeakOrAllView->addSubview(reviewAllButton);
  reviewWeakOrAllView->addSubview(reviewWeakButton);
  textScrollView = make<BasicScrollView>(NSRect{});
  textView = make<ClickMeTextView>(NSRect{0, 0, 400, 40});
  textScrollView->setDocumentView(textView);
  imageButton = make<BasicButton>(NSRect{});
  progressView = make<BasicView>(NSRect{0, 0, 80, 20});
  flipButton = make<BasicButton>(NSRect{0, 0, 36, 36});
  restartView = make<FlippedBasicView>(NSRect{});
  repeatButton = make<ButtonWithImageSpace>(NSRect{0, 0, 220, 32});
  shuffleButton = make<ButtonWithImageSpace>(NSRect{0, 0, 220, 32});
  resetButton = make<ButtonWithImageSpace>(NSRect{0, 0, 220, 32});
  doneButton = make<BasicButton>(NSRect{0, 0, 220, 44});
  for (const auto& view :
       {reviewView(repeatButton), reviewView(shuffleButton), reviewView(resetButton), reviewView(doneButton)})
    restartView->addSubview(view);
  for (const auto& view : {reviewView(textScrollView), reviewView(imageButton), reviewView(progressView),
                           reviewWeakOrAllView, restartView, reviewView(flipButton)})
    flashcardView->addSubview(view);

  bottomBarView = make<FlippedBasicView>(NSRect{});
  deckTitleLabel = makeLabel({}, 16, NSTextAlignment::left);
  percentCircle = make<PercentCircleView>(NSCoder{});
  percentCircle->setFrame({0, 0, 52, 52});
  percentCircleImage = make<NSImageView>(NSRect{0, 0, 24, 24});
  xOfXLabel = makeLabel({0, 0, 80, 28}, 18, NSTextAlignment::center);
  bottomShuffleButton = make<BasicButton>(NSRect{0, 0, 40, 40});
  bottomRepeatButton = make<BasicButton>(NSRect{0, 0, 40, 40});
  for (const auto& view : {reviewView(deckTitleLabel), reviewView(bottomShuffleButton), reviewView(bottomRepeatButton)})
    bottomBarView->addSubview(view);

  previousButton = make<BasicButton>(NSRect{0, 0, 44, 44});
  nextButton = make<BasicButton>(NSRect{0, 0, 44, 44});
  // Image buttons on grounds of their own colour: a bezel would cover that colour.
  for (const auto& button : {flipButton, bottomShuffleButton, bottomRepeatButton, previousButton, nextButton})
    button->setBordered(false);
  dontKnowButton = make<ImageTextStateButton>(NSRect{0, 0, 200, 44});
  knowButton = make<ImageTextStateButton>(NSRect{0, 0, 200, 44});

  summaryView = make<FlippedBasicView>(NSRect{});
  summaryInnerView = make<FlippedBasicView>(NSRect{0, 0, 520, 380});
  summaryTitle = makeLabel({0, 36, 520, 34}, 24, NSTextAlignment::center);
  summaryDescription = makeLabel({0, 80, 520, 24}, 15, NSTextAlignment::center);
  dontKnowImage = make<NSImageView>(NSRect{0, 0, 48, 48});
  unmarkedImage = make<NSImageView>(NSRect{0, 0, 48, 48});
  knowImage = make<NSImageView>(NSRect{0, 0, 48, 48});
  dontKnowCount = makeLabel({}, 28, NSTextAlignment::center);
  unmarkedCount = makeLabel({}, 28, NSTextAlignment::center);
  knowCount = makeLabel({}, 28, NSTextAlignment::center);
  closeButton = make<BasicButton>(NSRect{0, 0, 200, 44});
  const std::shared_ptr<NSImageView> icons[] = {dontKnowImage, unmarkedImage, knowImage};
  const std::shared_ptr<NSTextField> counts[] = {dontKnowCount, unmarkedCount, knowCount};
  for (int column = 0; column < 3; ++column) {
    icons[column]->setFrame({100 + 136.0 * column, 136, 48, 48});
    counts[column]->setFrame({64 + 136.0 * column, 192, 120, 44});
    summaryInnerView->addSubview(icons[column]);
    summaryInnerView->addSubview(counts[column]);
  }
  dontKnowImage->setImage(NSImage::imageNamed("red-selected"));
  // The line drawing stands on the summary's fixed blue in either look: white, as the
  // marks of the two coloured discs beside it.
  unmarkedImage->setImage(tinted(NSImage::imageNamed("flashcards_icon"), NSColor::white()));
  knowImage->setImage(NSImage::imageNamed("green-selected"));
  for (const auto& view : {reviewView(summaryTitle), reviewView(summaryDescription), reviewView(closeButton)})
    summaryInnerView->addSubview(view);
  summaryView->addSubview(summaryInnerView);

  for (const auto& view :
       {reviewView(flashcardView), reviewView(bottomBarView), reviewView(previousButton), reviewView(nextButton),
        reviewView(dontKnowButton), reviewView(knowButton), reviewView(percentCircle), reviewView(percentCircleImage),
        reviewView(xOfXLabel), reviewView(summaryView)})
    theView->addSubview(view);
  for (int index = 0; index < 20; ++index) {
    auto star = make<NSImageView>(NSRect{0, 0, starSize, starSize});
    star->setImage(tinted(NSImage::imageNamed("star fill"), paletteAllOnes()));
    theView->addSubview(star);
    stars.push_back(star);
  }
  layoutScreen();
}

void FlashcardReviewViewController::layoutScreen()
{
  const auto bounds = theView->bounds();
  const CGFloat width = bounds.width();
  const CGFloat height = bounds.height();
  const CGFloat cardWidth = std::max<CGFloat>(width - 2 * cardSide, 200);
  const CGFloat cardHeight = std::max<CGFloat>(height - barHeight - cardTop - markRoom, 160);
  flashcardView->setFrame({cardSide, cardTop, cardWidth, cardHeight});
  reviewWeakOrAllView->setFrame({0, 0, cardWidth, cardHeight});
  reviewAllButton->setFrameOrigin({cardWidth / 2 - 180, cardHeight / 2 - 60});
  reviewWeakButton->setFrameOrigin({cardWidth / 2 - 180, cardHeight / 2 + 16});
  textView->setFrameSize({cardWidth - 48, textView->frame().height()});
  placeText();
  imageButton->setFrame({24, 24, cardWidth - 48, cardHeight - 72});
  progressView->setFrameOrigin({cardWidth / 2 - 40, cardHeight / 2 - 10});
  flipButton->setFrameOrigin({cardWidth - 52, cardHeight - 48});
  restartView->setFrame({0, 0, cardWidth, cardHeight});
  repeatButton->setFrameOrigin({cardWidth / 2 - 110, 48});
  shuffleButton->setFrameOrigin({cardWidth / 2 - 110, 96});
  resetButton->setFrameOrigin({cardWidth / 2 - 110, 144});
  doneButton->setFrameOrigin({cardWidth / 2 - 110, 208});

  bottomBarView->setFrame({0, height - barHeight, width, barHeight});
  deckTitleLabel->setFrame({24, 24, width / 2 - 60, 24});
  bottomShuffleButton->setFrameOrigin({width - 64, 16});
  bottomRepeatButton->setFrameOrigin({width - 116, 16});

  const CGFloat middle = cardTop + cardHeight / 2 - 22;
  previousButton->setFrameOrigin({26, middle});
  nextButton->setFrameOrigin({width - 70, middle});
  dontKnowButton->setFrameOrigin({width / 2 - 210, cardTop + cardHeight + 28});
  knowButton->setFrameOrigin({width / 2 + 10, cardTop + cardHeight + 28});
  // The ring and the counter sit on the page, right of the card's marks.
  const CGFloat ringTop = cardTop + cardHeight + 24;
  percentCircle->setFrameOrigin({width - cardSide - 52, ringTop});
  percentCircleImage->setFrameOrigin({width - cardSide - 38, ringTop + 14});
  xOfXLabel->setFrame({width - cardSide - 52, ringTop + 12, 52, 28});

  summaryView->setFrame({0, 0, width, height});
  summaryInnerView->setFrameOrigin({width / 2 - 260, std::max<CGFloat>(height / 2 - 190, 0)});
  closeButton->setFrame({260 - closeButtonWidth / 2, 296, closeButtonWidth, 44});
}

// A short text sits in the middle of the card; a long one fills it and scrolls.
void FlashcardReviewViewController::placeText()
{
  const auto card = flashcardView->bounds();
  const CGFloat room = std::max<CGFloat>(card.height() - 72, 40);
  const CGFloat height = std::min(room, std::max<CGFloat>(textView->frame().height(), 40));
  textScrollView->setFrame({24, 24 + (room - height) / 2, std::max<CGFloat>(card.width() - 48, 0), height});
}

void FlashcardReviewViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  buttonBackground = std::make_shared<NSImage>(NSSize{44, 44});
  buttonBackground->lockFocus();
  drawSwatch(*paletteAllOnes(), NSRect(0, 0, 44, 44));
  buttonBackground->unlockFocus();
  theView->setBackgroundColor(paletteAllOnes());
  // The root takes the focus once on screen, so that Return and Space flip the card.
  theView->setAcceptsFirst(true);
  flashcardView->setBackgroundColor(paletteAllOnes());
  flipButton->setImage(tinted(NSImage::imageNamed("arrow-curved-left"), paletteThemeColor8C()));
  flipButton->setBackgroundColor(paletteAllOnes());
  for (const auto& view : {bottomBarView, summaryView, summaryInnerView})
    view->setBackgroundColor(paletteHex425BA1());
  deckTitleLabel->setTextColor(paletteAllOnes());
  percentCircleImage->setImage(tinted(NSImage::imageNamed("check"), paletteBrighterText()));
  for (const auto& label : {summaryTitle, summaryDescription, knowCount, dontKnowCount, unmarkedCount})
    label->setTextColor(paletteAllOnes());
  flashcardView->setCornerRadius(4);
  flashcardView->setShadow(std::make_shared<NSShadow>());
  flashcardView->setShadowOffset({0, 0});
  flashcardView->setShadowRadius(2);
  flashcardView->setBorderWidth(1);
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  deckTitleLabel->setFont(NSFont::systemFont(16));
  deckTitleLabel->setStringValue("...");
  percentCircle->setupLayers(percentCircle->layer(), percentCircle->frame(), 6, 7, -1.5708);
  percentCircle->setImage(nullptr);
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  if (timer)
    timer->invalidate();
  scatterStars();
  for (const auto& view : {reviewView(percentCircle), reviewView(percentCircleImage), reviewView(dontKnowImage),
                           reviewView(unmarkedImage), reviewView(knowImage)})
    view->setAccessibilityRole("");

  doneButton->setToolTip(NSLocalizedString("Proceed to summary"));
  closeButton->setToolTip(NSLocalizedString("Close flashcard review"));
  bottomRepeatButton->setToolTip(NSLocalizedString("Start deck over"));
  bottomShuffleButton->setToolTip(NSLocalizedString("Shuffle deck and start over"));
  previousButton->setToolTip(NSLocalizedString("Show previous card"));
  nextButton->setToolTip(NSLocalizedString("Show next card"));
  knowButton->setToolTip(NSLocalizedString("Mark card as I know it"));
  dontKnowButton->setToolTip(NSLocalizedString("Mark card as I don't know it"));
  for (const auto& view : {reviewView(bottomRepeatButton), reviewView(bottomShuffleButton), reviewView(previousButton),
                           reviewView(nextButton), reviewView(knowButton), reviewView(dontKnowButton)})
    labelFromToolTip(*view);
  // White on the bar's blue buttons in either look: the plain blue pictures all but
  // vanished there.
  bottomShuffleButton->setImage(tinted(NSImage::imageNamed("shuffle blue"), fromHex("#FFFFFF")));
  bottomRepeatButton->setImage(tinted(NSImage::imageNamed("repeat blue"), fromHex("#FFFFFF")));

  summaryTitle->setFont(NSFont::systemFont(24));
  summaryTitle->setStringValue(NSLocalizedString("Review Complete!"));
  summaryTitle->setToolTip(summaryTitle->stringValue());
  summaryDescription->setFont(NSFont::systemFont(15, NSFont::Weight::light));
  summaryDescription->setStringValue(NSLocalizedString("Here’s a breakdown of how you did."));
  summaryDescription->setToolTip(summaryDescription->stringValue());
  textView->setString("");
  // The text only shows the card: the focus goes to its scroll view, and Tab never stops in it.
  textView->setEditable(false);
  textView->setSelectable(false);
  imageButton->setImage(nullptr);
  imageButton->setHidden(true);
  imageButton->setAccessibilityRole(NSAccessibilityImageRole);
  progressIndicatorVC()->install(progressView, std::nullopt, nullptr, nullptr, 1.0);

  showSummary(false);
  showRestartMenu(false);
  showCardScreen(false);
  showIntro(false);
  textView->setFocusBackgroundColor(paletteBrandPrimary());
  bindControls();
  recalculateKeyViewLoop();
}

void FlashcardReviewViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  if (const auto window = theView->window())
    window->makeFirstResponder(theView);
}

void FlashcardReviewViewController::viewWillDisappear()
{
  NSViewController::viewWillDisappear();
  if (timer)
    timer->invalidate();
}

void FlashcardReviewViewController::viewDidLayout()
{
  NSViewController::viewDidLayout();
  layoutScreen();
  recalculateKeyViewLoop();
}

void FlashcardReviewViewController::recalculateKeyViewLoop()
{
  if (const auto window = theView ? theView->window() : nullptr)
    window->recalculateKeyViewLoop();
}

void FlashcardReviewViewController::setCardShadow()
{
  const bool dark = isDarkMode();
  const auto color = dark ? NSColor::colorWithWhite(1, 1) : NSColor::colorWithWhite(0, 0.5);
  flashcardView->setShadowColor(color);
  flashcardView->setShadowOpacity(dark ? 1.0f : 0.5f);
  flashcardView->setBorderColor(color);
}

void FlashcardReviewViewController::setNavigationImages()
{
  for (const bool next : {false, true}) {
    auto image = std::make_shared<NSImage>(buttonBackground->size());
    image->lockFocus();
    buttonBackground->draw(NSRect(0, 0, buttonBackground->size().width, buttonBackground->size().height));
    auto chevron = NSImage::imageNamed("chevron_left_large");
    if (next)
      chevron = flippedHorizontally(chevron);
    tinted(chevron, paletteThemeColor6A())->draw(rect);
    image->unlockFocus();
    (next ? nextButton : previousButton)->setImage(image);
  }
}

void FlashcardReviewViewController::applyAppearance()
{
  setCardShadow();
  setNavigationImages();
  percentCircleImage->setImage(tinted(NSImage::imageNamed("check"), paletteBrighterText()));
  reviewAllButton->setBaseImage({NSImage::imageNamed("flashcards_icon"), paletteThemeColor8C()});
  flipButton->setImage(tinted(NSImage::imageNamed("arrow-curved-left"), paletteThemeColor8C()));
}

void FlashcardReviewViewController::animateCardShadow(CGFloat from, CGFloat to)
{
  const auto layer = flashcardView->layer();
  if (!layer)
    return;
  auto animation = std::make_shared<CABasicAnimation>("shadowRadius");
  animation->setFromValue(from);
  animation->setToValue(to);
  animation->setDuration(0.3);
  layer->add(animation, "shadowRadius");
  flashcardView->setShadowRadius(to);
}

// MARK: Set-up

void FlashcardReviewViewController::populate(const std::shared_ptr<WindowController>& windowController,
                                             const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel,
                                             const std::shared_ptr<BookViewModel>& bookViewModel,
                                             bool appearanceEnabled)
{
  assertMainThread("FlashcardReviewViewController.populate");
  loadViewIfNeeded();
  const std::string title = flashcardDeckViewModel ? flashcardDeckViewModel->deck.title : std::string();
  deckTitleLabel->setStringValue(title);
  deckTitleLabel->setToolTip(title);
  this->flashcardDeckViewModel = flashcardDeckViewModel;
  this->windowController = windowController;
  this->bookViewModel = bookViewModel;
  setNavigationImages();

  const auto markFont = NSFont::systemFont(20);
  dontKnowButton->setup(NSLocalizedString("I Don't Know it"), paletteBrandPrimary(), markFont, paletteAllOnes(),
                        fromHex("#FED7DA"), {200, 44}, NSImage::imageNamed("red-selected"),
                        NSImage::imageNamed("red-not-selected"));
  knowButton->setup(NSLocalizedString("I Know it"), paletteBrandPrimary(), markFont, paletteAllOnes(),
                    fromHex("#C1EBC3"), {200, 44}, NSImage::imageNamed("green-selected"),
                    NSImage::imageNamed("green-not-selected"));

  textView->setAlignment(NSTextAlignment::center);
  textView->setTextColor(paletteBrighterText());
  textView->textContainer()->setMaximumNumberOfLines(0);
  textView->textContainer()->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  textView->setDrawsBackground(false);
  textView->setBackgroundColor(NSColor::clear());
  textView->setString("");

  imageButton->setImage(nullptr);
  imageButton->setHidden(true);
  if (progressIndicatorVC()->parentView())
    progressIndicatorVC()->showProgress(false);
  imageButton->setBackgroundColor(NSColor::white());
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  percentCircle->setFillColor(paletteThemeColor5B());

  const struct {
    std::shared_ptr<ButtonWithImageSpace> button;
    const char* title;
    const char* toolTip;
    const char* image;
  } menu[] = {{repeatButton, "Repeat", "Start deck over", "repeat blue"},
              {shuffleButton, "Shuffle", "Shuffle deck and start over", "shuffle blue"},
              {resetButton, "Reset", "Choose cards to study", "reset"}};
  for (const auto& each : menu) {
    each.button->setFrameSize({each.button->frame().width(), 32});
    each.button->setBordered(false);
    each.button->setCornerRadius(6);
    auto setup = studyButtonSetup(NSLocalizedString(each.title), each.image);
    setup.toolTip = NSLocalizedString(each.toolTip);
    each.button->setup(setup);
  }

  doneButton->setupPlainTextButton(NSLocalizedString("done_label"), fromHex("#000000"), NSFont::systemFont(20),
                                   paletteThemeColor2C());
  closeButton->setupPlainTextButton(NSLocalizedString("Close"), fromHex("#000000"), NSFont::systemFont(20),
                                    paletteThemeColor2C());
  closeButtonWidth = std::max<CGFloat>(200, closeButton->attributedTitle().size().width + 40);
  bottomShuffleButton->setBackgroundColor(paletteThemeColor5C());
  bottomRepeatButton->setBackgroundColor(paletteThemeColor5C());
  slidingToNext.reset();
  layoutScreen();

  bindDeck();

  setCardShadow();
  setNavigationImages();
  percentCircleImage->setImage(tinted(NSImage::imageNamed("check"), paletteBrighterText()));
  reviewAllButton->setBaseImage({NSImage::imageNamed("flashcards_icon"), paletteThemeColor8C()});

  appearanceObservation.reset();
  if (appearanceEnabled)
    appearanceObservation.emplace(ApplicationAppearance::observeEffectiveAppearance([] {
      DispatchQueue::main().async(
          [] { NSAppearance::setCurrent(ApplicationAppearance::effectiveAppearance()); });
    }));
}

void FlashcardReviewViewController::startReview()
{
  cardIndex = 0;
  showSummary(false);
  showRestartMenu(false);
  showIntro(false);
  showCardScreen(true);
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  if (!flashcardDeckReviewViewModel)
    return;
  if (!flashcardDeckReviewViewModel->deck.cards.empty()) {
    frontShowing = true;
    previousButton->setHidden(cardIndex <= 0);
    nextButton->setHidden(false);
    showFront();
    updateNextButtonToolTip();
  } else {
    previousButton->setHidden(true);
    nextButton->setHidden(true);
    setAllHidden({reviewView(textScrollView), reviewView(textView), reviewView(imageButton)}, true);
    if (progressIndicatorVC()->parentView())
      progressIndicatorVC()->showProgress(false);
  }
}

// MARK: Study choice and binding

void FlashcardReviewViewController::bindDeck()
{
  if (flashcardDeckViewModel)
    flashcardDeckViewModel->filterCards(ViewByConfidenceOptions::all);
  deckDisposeBag = DisposeBag();
  if (!flashcardDeckViewModel)
    return;
  waitingForCards = true;
  deckReloaded_ = false;
  sawDeckLoading_ = false;
  const auto weak = weakSelf();
  const auto tryChoice = [weak] {
    const auto self = weak.lock();
    if (!self || !self->waitingForCards || !self->deckReloaded_ || !self->flashcardDeckViewModel)
      return;
    if (self->flashcardDeckViewModel->_filteredCards.value().empty())
      return;
    self->waitingForCards = false;
    self->chooseCardsToStudy();
  };
  flashcardDeckViewModel->_filteredCards.subscribe([tryChoice](const FlashcardDeckViewModel::Cards&) { tryChoice(); }).disposed(deckDisposeBag);
  // The first choice counts the marks of a record read now, not of the one the panel
  // holds, which lacks the marks given in review windows since.
  flashcardDeckViewModel->_isLoading
      .subscribe([weak, tryChoice](bool loading) {
        const auto self = weak.lock();
        if (!self)
          return;
        if (loading) {
          self->sawDeckLoading_ = true;
        } else if (self->sawDeckLoading_ && !self->deckReloaded_) {
          self->deckReloaded_ = true;
          tryChoice();
        }
      })
      .disposed(deckDisposeBag);
  flashcardDeckViewModel->setActive(true);
  flashcardDeckViewModel->reloadDeck();
  // A deck without a service is never read again: its record is all there is.
  if (!flashcardDeckViewModel->flashcards) {
    deckReloaded_ = true;
    tryChoice();
  }
}

void FlashcardReviewViewController::chooseCardsToStudy()
{
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  if (!flashcardDeckViewModel)
    return;
  chooseFrom(flashcardDeckViewModel->countLatestMarks(ProficiencyType::iKnowIt), flashcardDeckViewModel->deck.cardCount);
}

void FlashcardReviewViewController::chooseFrom(std::int32_t knownCount, std::int32_t cardCount)
{
  const std::int32_t weakCount = cardCount - knownCount;
  if (knownCount > 0 && weakCount > 0)
    showStudyMenu(knownCount, cardCount);
  else if (knownCount < 1 || knownCount == cardCount)
    beginReview(ReviewType::all);
  else
    showStudyMenu(knownCount, cardCount);
}

void FlashcardReviewViewController::showStudyMenu(std::int32_t knownCount, std::int32_t cardCount)
{
  showSummary(false);
  showRestartMenu(false);
  showCardScreen(false);
  showIntro(true);
  reviewAllButton->setup(
      studyButtonSetup(String::format(NSLocalizedString("Study all cards (%d)"), cardCount), "flashcards_icon"));
  reviewWeakButton->setup(
      studyButtonSetup(String::format(NSLocalizedString("Study weak cards (%d)"), cardCount - knownCount), "sad"));
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(1.0, [self] {
    self->focusAndAnnounce(self->reviewAllButton, NSLocalizedString("Study all or weak menu shown"));
  });
}

void FlashcardReviewViewController::studyPressed(ReviewType type)
{
  std::string zpid = "nil";
  if (bookViewModel)
    if (const auto book = bookViewModel->book())
      zpid = book->id();
  logEvent(type == ReviewType::all ? AnalyticsEvent::flashcards_filter_all : AnalyticsEvent::flashcards_filter_weak,
           {{"zpid", zpid}});
  beginReview(type);
}

void FlashcardReviewViewController::beginReview(ReviewType type)
{
  if (!flashcardDeckViewModel || !bookViewModel)
    return;
  reviewType = type;
  // A review begins with no card on show: an empty one must not keep the last pass's.
  flashcardCardReviewViewModel = nullptr;
  flashcardDeckReviewViewModel =
      FlashcardDeckReviewViewModel::make(flashcardDeckViewModel->deck, type, false, bookViewModel->book());
  bindDeckReview();
  flashcardDeckViewModel->filterCards(viewByConfidenceOptions(type));
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  startReview();
}

void FlashcardReviewViewController::bindDeckReview()
{
  flashcardDeckReviewDisposeBag = DisposeBag();
  flashcardDeckReviewSubscriptions.clear();
  markRefusals_ = AnyCancellable();
  const auto review = flashcardDeckReviewViewModel;
  if (!review)
    return;
  const auto weak = weakSelf();
  review->repeatTheReview
      .subscribe([weak] {
        if (const auto self = weak.lock())
          self->repeatReview();
      })
      .disposed(flashcardDeckReviewDisposeBag);
  review->reviewCount()
      .subscribe([weak](long count) {
        const auto self = weak.lock();
        if (!self)
          return;
        self->reviewCount = count;
        self->updateProgress(true, false);
        // The count arrives after the review has started: "Show summary menu" only on the last card.
        self->updateNextButtonToolTip();
        if (count == 0)
          setAllHidden({reviewView(self->previousButton), reviewView(self->nextButton)}, true);
      })
      .disposed(flashcardDeckReviewDisposeBag);
  review->currentReviewedFlashcard()
      .skip(1)
      .filter([](const auto& card) { return card != nullptr; })
      .subscribe([weak](const std::shared_ptr<FlashcardCardReviewViewModel>& card) {
        const auto self = weak.lock();
        if (!self)
          return;
        self->flashcardCardReviewViewModel = card;
        self->cachedFrontImage = nullptr;
        self->cachedBackImage = nullptr;
        // A mark the service refuses turns the buttons back to the card's own mark.
        const std::weak_ptr<FlashcardCardReviewViewModel> weakCard = card;
        self->markRefusals_ = card->markRefused.sink([weak, weakCard] {
          const auto self = weak.lock();
          const auto card = weakCard.lock();
          if (self && card && self->flashcardCardReviewViewModel == card)
            self->updateMarkButtons(card->currentProficiency());
        });
        if (!self->slidingToNext)
          self->showFront();
        else
          self->slideToCard(*self->slidingToNext);
      })
      .disposed(flashcardDeckReviewDisposeBag);
  review->setPage()
      .filter([](const std::optional<long>& page) { return page.has_value(); })
      .subscribe([weak](const std::optional<long>& page) {
        const auto self = weak.lock();
        if (!self)
          return;
        self->cardIndex = *page;
        self->updateNextButtonToolTip();
      })
      .disposed(flashcardDeckReviewDisposeBag);
  review->reset()
      .filter([](const std::optional<bool>& reset) { return reset.has_value(); })
      .subscribe([weak](const std::optional<bool>&) {
        const auto self = weak.lock();
        if (!self || !self->flashcardDeckReviewViewModel)
          return;
        // The record refreshDeck() has just read holds the marks of this review.
        self->cachedFrontImage = nullptr;
        self->cachedBackImage = nullptr;
        if (!self->flashcardDeckViewModel)
          return;
        const auto& deck = self->flashcardDeckReviewViewModel->deck;
        const auto known = static_cast<std::int32_t>(
            std::count_if(deck.latestProficiencies.begin(), deck.latestProficiencies.end(),
                          [](const auto& mark) { return mark.level == knownLevel; }));
        self->chooseFrom(known, deck.cardCount);
      })
      .disposed(flashcardDeckReviewDisposeBag);
  flashcardDeckReviewSubscriptions.push_back(
      notificationCenter()
          .publisher(FlashcardCardReviewViewModel::proficiencyAddedNotification)
          .sink([weak](const Notification& notification) {
            const auto self = weak.lock();
            const auto* card =
                std::any_cast<std::shared_ptr<FlashcardCardReviewViewModel>>(&notification.object);
            // Only the card on show: a late answer for another card, or another window's
            // review, leaves these buttons alone.
            if (self && card && *card && *card == self->flashcardCardReviewViewModel)
              self->updateMarkButtons((*card)->currentProficiency());
          }));
  review->setActive(true);
}

void FlashcardReviewViewController::repeatReview()
{
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  startReview();
}

// MARK: Controls

void FlashcardReviewViewController::bindControls()
{
  subscriptions.clear();
  const auto weak = weakSelf();
  const auto on = [weak](auto reaction) {
    return [weak, reaction](auto&&...) {
      if (const auto self = weak.lock())
        reaction(*self);
    };
  };
  subscriptions.push_back(
      theView->didChangeEffectiveAppearance().sink(on([](FlashcardReviewViewController& self) {
        self.applyAppearance();
      })));
  subscriptions.push_back(reviewAllButton->pressed().sink(
      on([](FlashcardReviewViewController& self) { self.studyPressed(ReviewType::all); })));
  subscriptions.push_back(reviewWeakButton->pressed().sink(
      on([](FlashcardReviewViewController& self) { self.studyPressed(ReviewType::weak); })));
  subscriptions.push_back(imageButton->pressed().sink(on([](FlashcardReviewViewController& self) {
    if (!NSWorkspace::shared().isVoiceOverEnabled())
      self.flipCard();
  })));
  const auto flip = on([](FlashcardReviewViewController& self) { self.flipCard(); });
  for (const auto* source : {&flipButton->pressed(), &theView->pressed(), &flashcardView->pressed(),
                             &textView->pressed()})
    subscriptions.push_back(source->sink(flip));
  subscriptions.push_back(
      previousButton->pressed().sink(on([](FlashcardReviewViewController& self) { self.previousCard(); })));
  subscriptions.push_back(
      nextButton->pressed().sink(on([](FlashcardReviewViewController& self) { self.nextCard(); })));
  subscriptions.push_back(dontKnowButton->pressed().sink(on([](FlashcardReviewViewController& self) {
    self.dontKnowButton->setState(NSControlStateValue::on);
    self.knowButton->setState(NSControlStateValue::off);
    self.markCard(ProficiencyType::iDontKnowIt);
  })));
  subscriptions.push_back(knowButton->pressed().sink(on([](FlashcardReviewViewController& self) {
    self.dontKnowButton->setState(NSControlStateValue::off);
    self.knowButton->setState(NSControlStateValue::on);
    self.markCard(ProficiencyType::iKnowIt);
  })));
  const auto shuffle = on([](FlashcardReviewViewController& self) {
    self.deckAction([](FlashcardDeckReviewViewModel& review) { review.shuffleCards(); });
  });
  const auto restart = on([](FlashcardReviewViewController& self) {
    self.deckAction([](FlashcardDeckReviewViewModel& review) { review.restartReview(); });
  });
  subscriptions.push_back(bottomShuffleButton->pressed().sink(shuffle));
  subscriptions.push_back(bottomRepeatButton->pressed().sink(restart));
  subscriptions.push_back(repeatButton->pressed().sink(restart));
  subscriptions.push_back(shuffleButton->pressed().sink(shuffle));
  subscriptions.push_back(resetButton->pressed().sink(on([](FlashcardReviewViewController& self) {
    self.deckAction([](FlashcardDeckReviewViewModel& review) { review.refreshDeck(); });
  })));
  subscriptions.push_back(
      doneButton->pressed().sink(on([](FlashcardReviewViewController& self) { self.showSummaryScreen(); })));
  subscriptions.push_back(
      closeButton->pressed().sink(on([](FlashcardReviewViewController& self) { self.close(); })));
  subscriptions.push_back(flashcardView->enteredTrackingArea().sink(
      on([](FlashcardReviewViewController& self) { self.animateCardShadow(2, 12); })));
  subscriptions.push_back(flashcardView->leftTrackingArea().sink(
      on([](FlashcardReviewViewController& self) { self.animateCardShadow(12, 2); })));
}

void FlashcardReviewViewController::previousCard()
{
  if (cardIndex == 0)
    return;
  cardIndex -= 1;
  if (!flashcardDeckReviewViewModel)
    return;
  previousButton->setHidden(cardIndex == 0);
  frontShowing = true;
  slidingToNext = false;
  updateProgress(true, false);
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  flashcardDeckReviewViewModel->selectCard(cardIndex);
  updateNextButtonToolTip();
}

void FlashcardReviewViewController::nextCard()
{
  if (!flashcardDeckReviewViewModel)
    return;
  if (cardIndex >= reviewCount - 1) {
    showRestartScreen();
    return;
  }
  cardIndex += 1;
  previousButton->setHidden(false);
  frontShowing = true;
  slidingToNext = true;
  updateProgress(true, false);
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  flashcardDeckReviewViewModel->selectCard(cardIndex);
  updateNextButtonToolTip();
}

void FlashcardReviewViewController::updateNextButtonToolTip()
{
  const auto text =
      cardIndex < reviewCount - 1 ? NSLocalizedString("Show next card") : NSLocalizedString("Show summary menu");
  nextButton->setToolTip(text);
  labelFromToolTip(*nextButton);
}

void FlashcardReviewViewController::deckAction(const std::function<void(FlashcardDeckReviewViewModel&)>& action)
{
  if (!flashcardDeckReviewViewModel)
    return;
  cachedFrontImage = nullptr;
  cachedBackImage = nullptr;
  const auto review = flashcardDeckReviewViewModel;
  action(*review);
}

void FlashcardReviewViewController::markCard(ProficiencyType mark)
{
  if (!flashcardCardReviewViewModel)
    return;
  flashcardCardReviewViewModel->markProficiency(static_cast<std::int32_t>(mark));
}

void FlashcardReviewViewController::close()
{
  if (!bookViewModel)
    return;
  if (const auto manager = windowController.lock())
    manager->closeFlashcardReview(bookViewModel);
}

void FlashcardReviewViewController::showRestartScreen()
{
  showSummary(false);
  showIntro(false);
  showCardScreen(false);
  showRestartMenu(true);
}

void FlashcardReviewViewController::showSummaryScreen()
{
  showIntro(false);
  showCardScreen(false);
  showRestartMenu(false);
  showSummary(true);
}

// MARK: Faces

void FlashcardReviewViewController::showFront() { showFace(true); }

void FlashcardReviewViewController::showBack() { showFace(false); }

void FlashcardReviewViewController::showFace(bool front)
{
  const auto card = flashcardCardReviewViewModel;
  if (!card)
    return;
  frontShowing = front;
  const auto shown = ++faceShown_;
  const auto& side = front ? card->card.front : card->card.back;
  const auto figureLabel = front ? NSLocalizedString("Front card figure") : NSLocalizedString("Back card figure");
  const auto progress = progressIndicatorVC();
  const auto hideProgress = [progress] {
    if (progress->parentView())
      progress->showProgress(false);
  };
  if (side.kind != JQFlashcardContentRecord::textKind) {
    setAllHidden({reviewView(textView), reviewView(textScrollView)}, true);
    const auto altText = side.metadata.find(JQFlashcardContentRecord::altTextKey);
    imageButton->setToolTip(altText == side.metadata.end() ? figureLabel : altText->second);
    const auto& cached = front ? cachedFrontImage : cachedBackImage;
    if (cached) {
      imageButton->setImage(cached);
      hideProgress();
      imageButton->setHidden(false);
    } else if (side.kind == JQFlashcardContentRecord::imageKind) {
      imageButton->setImage(nullptr);
      imageButton->setHidden(false);
      if (progress->parentView())
        progress->showProgress(true);
      spawn(
          [](std::shared_ptr<FlashcardReviewViewController> self, std::shared_ptr<FlashcardCardReviewViewModel> card,
             bool front, std::uint64_t shown) -> Task<> {
            auto loading = front ? card->frontImage() : card->backImage();
            const auto record = co_await std::move(loading);
            // A load for a card or face no longer on show is dropped.
            const bool current = [&] {
              return self->flashcardCardReviewViewModel == card && self->faceShown_ == shown;
            }();
            if (!record) {
              if (current && self->progressIndicatorVC()->parentView())
                self->progressIndicatorVC()->showProgress(false);
              co_return;
            }
            const auto handler = front ? self->frontHandler : self->backHandler;
            auto making = handler->makeImage(record);
            const auto image = co_await std::move(making);
            if (self->flashcardCardReviewViewModel != card)
              co_return;
            (front ? self->cachedFrontImage : self->cachedBackImage) = image;
            if (self->faceShown_ != shown)
              co_return;
            self->imageButton->setImage(image);
            if (self->progressIndicatorVC()->parentView())
              self->progressIndicatorVC()->showProgress(false);
          },
          strongSelf(), card, front, shown);
    } else {
      // A side of a kind this window cannot show: an empty face.
      imageButton->setImage(nullptr);
      imageButton->setHidden(false);
      hideProgress();
    }
  } else {
    textView->setString(side.value);
    textView->setToolTip(side.value);
    textView->setFont(front ? NSFont::systemFont(30, NSFont::Weight::medium)
                            : NSFont::systemFont(22, NSFont::Weight::light));
    setAllHidden({reviewView(textView), reviewView(textScrollView)}, false);
    imageButton->setHidden(true);
    hideProgress();
    textView->setAccessibilityLabel(std::string());
    textView->setAccessibilityHelp(std::nullopt);
    textView->sizeToFit();
    placeText();
    textScrollView->invalidateIntrinsicContentSize();
  }
  if (front)
    updateMarkButtons(card->currentProficiency());
  flipButton->setToolTip(front ? NSLocalizedString("Show back of card") : NSLocalizedString("Show front of card"));
  labelFromToolTip(*flipButton);
  imageButton->setAccessibilityLabel(figureLabel);
  const auto self = strongSelf();
  const auto message = front ? NSLocalizedString("Front of card shown") : NSLocalizedString("Back of card shown");
  DispatchQueue::main().asyncAfter(1.0, [self, message] {
    const auto target =
        self->imageButton->isHidden() ? reviewView(self->textScrollView) : reviewView(self->imageButton);
    self->focusAndAnnounce(target, message);
  });
  if (front)
    recalculateKeyViewLoop();
}

void FlashcardReviewViewController::focusAndAnnounce(const std::shared_ptr<NSView>& view, const std::string& message)
{
  const auto window = theView ? theView->window() : nullptr;
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(view);
  announce(message);
}

void FlashcardReviewViewController::flipCard()
{
  if (knowButton->isHidden() || !flashcardDeckReviewViewModel)
    return;
  if (cardIndex < 0 || cardIndex > static_cast<long>(flashcardDeckReviewViewModel->deck.cardCount) - 1)
    return;
  std::string zpid = "nil";
  if (bookViewModel)
    if (const auto book = bookViewModel->book(); book && !book->id().empty())
      zpid = book->id();
  logEvent(AnalyticsEvent::flashcards_frontback_toggle, {{"zpid", zpid}});
  frontShowing = !frontShowing;
  if (const auto window = theView->window()) {
    window->makeKeyWindow();
    window->makeFirstResponder(flipButton);
  }
  animateFlip(*flashcardView, 0.5);
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(0.25, [self] {
    if (self->frontShowing)
      self->showFront();
    else
      self->showBack();
  });
}

void FlashcardReviewViewController::slideToCard(bool toLeft)
{
  slidingToNext.reset();
  animateSlide(*flashcardView, toLeft, 0.5);
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(0.2, [self] { self->showFront(); });
}

// MARK: Marks, progress, screens and summary

void FlashcardReviewViewController::updateMarkButtons(ProficiencyType mark)
{
  const bool dontKnow = mark == ProficiencyType::iDontKnowIt;
  const bool know = mark == ProficiencyType::iKnowIt;
  dontKnowButton->setState(dontKnow ? NSControlStateValue::on : NSControlStateValue::off);
  knowButton->setState(know ? NSControlStateValue::on : NSControlStateValue::off);
  dontKnowButton->setAccessibilityLabel(markLabel("I Don't Know it", dontKnow));
  knowButton->setAccessibilityLabel(markLabel("I Know it", know));
}

void FlashcardReviewViewController::showIntro(bool visible)
{
  setAllHidden({reviewView(flashcardView), reviewView(reviewAllButton), reviewView(reviewWeakButton),
                reviewWeakOrAllView, reviewView(bottomBarView), reviewView(deckTitleLabel)},
               !visible);
}

void FlashcardReviewViewController::showCardScreen(bool visible)
{
  setAllHidden({reviewView(flashcardView), reviewView(textView), reviewView(textScrollView), reviewView(imageButton),
                reviewView(bottomBarView), reviewView(deckTitleLabel), reviewView(previousButton),
                reviewView(nextButton), reviewView(dontKnowButton), reviewView(knowButton), reviewView(flipButton),
                reviewView(bottomShuffleButton), reviewView(bottomRepeatButton)},
               !visible);
  updateProgress(visible, false);
}

void FlashcardReviewViewController::showRestartMenu(bool visible)
{
  setAllHidden({reviewView(flashcardView), reviewView(bottomBarView), reviewView(deckTitleLabel), restartView,
                reviewView(repeatButton), reviewView(shuffleButton), reviewView(resetButton), reviewView(doneButton),
                reviewView(bottomShuffleButton), reviewView(bottomRepeatButton)},
               !visible);
  updateProgress(visible, true);
  if (!visible)
    return;
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(
      1.0, [self] { self->focusAndAnnounce(self->doneButton, NSLocalizedString("Summary menu shown")); });
}

void FlashcardReviewViewController::updateProgress(bool visible, bool complete)
{
  if (!visible) {
    setAllHidden({reviewView(xOfXLabel), reviewView(percentCircle), reviewView(percentCircleImage)}, true);
    return;
  }
  percentCircle->setHidden(false);
  if (complete) {
    xOfXLabel->setHidden(true);
    percentCircleImage->setHidden(false);
    percentCircle->setPercent(100);
    return;
  }
  if (reviewCount == 0) {
    setAllHidden({reviewView(xOfXLabel), reviewView(percentCircle), reviewView(percentCircleImage)}, true);
    return;
  }
  xOfXLabel->setHidden(false);
  percentCircleImage->setHidden(true);
  percentCircle->setPercent(static_cast<int>(double(cardIndex + 1) / double(reviewCount) * 100.0));
  xOfXLabel->setToolTip(String::format(NSLocalizedString("Card %d of %d"), cardIndex + 1, reviewCount));
  NSAttributedString::Attributes attributes{{NSAttributedString::Key::paragraphStyle, paragraphCenteredStyle_},
                                            {NSAttributedString::Key::font, NSFont::systemFont(18)},
                                            {NSAttributedString::Key::foregroundColor, paletteBrandPrimary()}};
  xOfXLabel->setAttributedStringValue(
      NSAttributedString(std::to_string(cardIndex + 1) + "/" + std::to_string(reviewCount), attributes));
}

FlashcardReviewViewController::SummaryCounts FlashcardReviewViewController::summaryCounts(
    const JQFlashcardDeckRecord& deck)
{
  SummaryCounts counts;
  for (const auto& mark : deck.latestProficiencies) {
    if (mark.level == knownLevel)
      ++counts.know;
    else if (mark.level == dontKnowLevel)
      ++counts.dontKnow;
  }
  counts.unmarked = std::max<long>(0, long(deck.cardCount) - counts.know - counts.dontKnow);
  return counts;
}

void FlashcardReviewViewController::fillSummaryCounts()
{
  if (!flashcardDeckViewModel)
    return;
  const auto counts = summaryCounts(flashcardDeckViewModel->deck);
  const struct {
    std::shared_ptr<NSTextField> label;
    std::shared_ptr<NSImageView> image;
    long count;
    const char* toolTip;
  } rows[] = {{knowCount, knowImage, counts.know, "%d cards you know"},
              {dontKnowCount, dontKnowImage, counts.dontKnow, "%d cards you don't know"},
              {unmarkedCount, unmarkedImage, counts.unmarked, "%d cards you didn't mark"}};
  for (const auto& row : rows) {
    const auto tip = String::format(NSLocalizedString(row.toolTip), row.count);
    row.label->setStringValue(std::to_string(row.count));
    row.label->setToolTip(tip);
    row.image->setToolTip(tip);
    row.label->setAccessibilityLabel(tip);
  }
}

void FlashcardReviewViewController::showSummary(bool visible)
{
  setAllHidden({reviewView(summaryView), reviewView(summaryInnerView), reviewView(summaryTitle),
                reviewView(summaryDescription), reviewView(dontKnowImage), reviewView(unmarkedImage),
                reviewView(knowImage), reviewView(dontKnowCount), reviewView(unmarkedCount), reviewView(knowCount),
                reviewView(closeButton)},
               !visible);
  summaryReload_ = AnyCancellable();
  if (flashcardDeckViewModel) {
    flashcardDeckViewModel->reloadDeck();
    // The counts wait for the record read now, which holds this review's marks.
    if (visible) {
      const auto weak = weakSelf();
      summaryReload_ = flashcardDeckViewModel->_isLoading.sink([weak](bool loading) {
        const auto self = weak.lock();
        if (!self || loading)
          return;
        self->fillSummaryCounts();
        self->summaryReload_ = AnyCancellable();
      });
    }
  }
  if (visible)
    scatterStars();
  for (const auto& star : stars)
    star->setHidden(!visible);
  if (timer)
    timer->invalidate();
  if (!visible)
    return;
  const auto weak = weakSelf();
  timer = Timer::scheduledTimer(1.0, false, [weak](Timer&) {
    if (const auto self = weak.lock())
      self->moveStars();
  });
  const auto self = strongSelf();
  DispatchQueue::main().asyncAfter(1.0, [self] {
    self->focusAndAnnounce(self->closeButton, NSLocalizedString("Flashcard review summary shown"));
  });
}

void FlashcardReviewViewController::scatterStars()
{
  const auto bounds = theView->bounds();
  const auto draw = [this](CGFloat extent) -> CGFloat {
    // Without room the stars sit at the origin.
    if (extent < 1)
      return 0;
    const auto whole = static_cast<std::uint32_t>(extent);
    return CGFloat(randomUniform(whole)) + CGFloat(randomUniform(1000)) / 1000.0;
  };
  for (const auto& star : stars) {
    star->setHidden(true);
    star->setAccessibilityRole("");
    star->setFrameSize({starSize, starSize});
    star->setFrameOrigin({std::min(draw(bounds.width()), std::max<CGFloat>(bounds.width() - 1e-3, 0)),
                          std::min(draw(bounds.height()), std::max<CGFloat>(bounds.height() - 1e-3, 0))});
  }
}

void FlashcardReviewViewController::moveStars()
{
  if (timer)
    timer->invalidate();
  NSAnimationContext::runAnimationGroup([this](NSAnimationContext& context) {
    context.setDuration(5.0);
    for (const auto& star : stars) {
      const auto dx = CGFloat(randomUniform(60)) - 30;
      const auto dy = CGFloat(randomUniform(60)) - 30;
      const auto origin = star->frame().origin;
      star->animator().setFrameOrigin({origin.x + dx, origin.y + dy});
    }
  });
  const auto weak = weakSelf();
  timer = Timer::scheduledTimer(5.0, false, [weak](Timer&) {
    if (const auto self = weak.lock())
      self->moveStars();
  });
}
