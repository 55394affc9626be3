#include "core/mac/controllers/Reader/Margin/GutterViewController.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterTextViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQCallbackForContentPointsOfInterest.h"
#include "platform/lexivane/viewer/JQContentPointOfInterestSet.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include <algorithm>
#include <cmath>

namespace {

// The band of the disclosure button, under which the help card starts.
constexpr CGFloat bandHeight = 56;

const char* const ordinaryNullText =
    "See your comments inline with the text! Start by selecting text on the page and adding a note.";
const char* const sideLoadedNullText = "Highlights and Notes are not available for sideloaded books";

} // namespace

std::size_t GutterViewController::ButtonMapKeyHash::operator()(const ButtonMapKey& key) const
{
  const std::size_t first = std::hash<std::int32_t>()(key.id);
  return first ^ (std::hash<int>()(static_cast<int>(key.type)) + 0x9e3779b9 + (first << 6) + (first >> 2));
}

GutterViewController::GutterViewController(std::optional<std::string> nibName, const Bundle* bundle)
    : NSViewController(std::move(nibName), bundle), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>()),
      wrappingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

GutterViewController::GutterViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenteredStyle_(std::make_shared<NSMutableParagraphStyle>()),
      wrappingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

GutterViewController::~GutterViewController() { removeScrollObservers(); }

std::weak_ptr<GutterViewController> GutterViewController::weakSelf()
{
  return std::static_pointer_cast<GutterViewController>(shared_from_this());
}

GutterViewController::ButtonMapKey GutterViewController::key(const ContentPoi& poi)
{
  if (const auto* note = std::get_if<JQContentPoiNote>(&poi))
    return {note->highlight().id(), PoiType::note};
  return {std::get<JQContentPoiAskwyn>(poi).enrichment().id, PoiType::askwyn};
}

CGFloat GutterViewController::anchorY(const ContentPoi& poi)
{
  if (const auto* note = std::get_if<JQContentPoiNote>(&poi))
    return note->yLocation();
  return std::get<JQContentPoiAskwyn>(poi).yLocationBottom() - 20;
}

std::int32_t GutterViewController::page(const ContentPoi& poi)
{
  if (const auto* note = std::get_if<JQContentPoiNote>(&poi))
    return note->startingPage();
  return 0;
}

// The margin's scene: a scroll view over the whole column, level with the page beside
// it so that a margin y is a page y, the disclosure button floating over its top band,
// the help card below that band (or its round button while collapsed), and the null
// text centred over it.
void GutterViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 434, 600});
  const auto& root = theView_;
  auto scroll = make<NSScrollView>(NSRect{0, 0, 434, 600});
  scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto document = make<FlippedBasicView>(NSRect{0, 0, 434, 600});
  scroll->setDocumentView(document);
  root->addSubview(scroll);
  auto label = NSTextField::labelWithString("");
  // The hint is a sentence: it wraps within the margin's width rather than run off it.
  label->cell()->setWraps(true);
  label->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(label);
  auto disclosure = make<DisclosureButton>(NSRect{0, 0, 40, 40});
  disclosure->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(disclosure);
  auto fake = make<BasicButton>(NSRect{0, 0, 1, 1});
  fake->setTranslatesAutoresizingMaskIntoConstraints(false);
  fake->setBordered(false);
  root->addSubview(fake);
  auto card = make<BasicView>(NSRect{8, 0, 418, 100});
  card->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(card);
  auto round = make<BasicButton>(NSRect{buttonLeading - 2, 0, 40, 40});
  round->setTranslatesAutoresizingMaskIntoConstraints(false);
  round->setBordered(false);
  root->addSubview(round);

  auto leading = label->leadingAnchor().constraintEqualTo(root->leadingAnchor());
  auto trailing = root->trailingAnchor().constraintEqualTo(label->trailingAnchor());
  auto disclosureTrailing = disclosure->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -24);
  auto cardHeight = card->heightAnchor().constraintEqualToConstant(100);
  auto scrollBottom = scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -coveredBottom_);
  NSLayoutConstraint::activate({
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollBottom,
      leading,
      trailing,
      label->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      disclosureTrailing,
      disclosure->topAnchor().constraintEqualTo(root->topAnchor(), 17),
      disclosure->widthAnchor().constraintEqualToConstant(40),
      disclosure->heightAnchor().constraintEqualToConstant(40),
      fake->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      fake->topAnchor().constraintEqualTo(root->topAnchor()),
      fake->widthAnchor().constraintEqualToConstant(1),
      fake->heightAnchor().constraintEqualToConstant(1),
      card->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 8),
      card->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
      card->topAnchor().constraintEqualTo(root->topAnchor(), bandHeight),
      cardHeight,
      round->leadingAnchor().constraintEqualTo(root->leadingAnchor(), buttonLeading - 2),
      round->topAnchor().constraintEqualTo(root->topAnchor(), bandHeight),
      round->widthAnchor().constraintEqualToConstant(40),
      round->heightAnchor().constraintEqualToConstant(40),
  });

  nullLabel_ = label;
  nullLabelLeadingConstraint_ = leading;
  nullLabelTrailingConstraint_ = trailing;
  scrollView_ = scroll;
  clipView_ = scroll->contentView();
  gutter_ = document;
  gutterDisclosureButton_ = disclosure;
  gutterDisclosureTrailingConstraint_ = disclosureTrailing;
  fakeButton2_ = fake;
  cardButton_ = round;
  cardView_ = card;
  cardViewHeightConstraint_ = cardHeight;
  scrollBottomConstraint_ = scrollBottom;
  setView(root);
}

void GutterViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  gutterDisclosureButton()->setupAnimation();
  paragraphCenteredStyle_->setAlignment(NSTextAlignment::center);
  cardView()->setHidden(true);
  temporarilyHideAskwyn_ = false;
  nullLabelLeadingConstraint()->setConstant(0);
  nullLabelTrailingConstraint()->setConstant(0);
  nullLabel()->setHidden(true);
  scrollView()->setAccessibilityLabel(NSLocalizedString("Margin notes Scroll Area"));
  wrappingParagraphStyle_->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  const auto round = cardButton();
  round->setUseBasicFocusMe(false);
  round->setImage(cardButtonImage());
  round->setHidden(true);
  round->setAcceptsFirst(false);
  fakeButton2()->setUseBasicFocusMe(false);
  fakeButton2()->setAcceptsFirst(false);
  const auto card = cardView();
  card->setCornerRadius(12);
  card->setShadow(std::make_shared<NSShadow>());
  card->setShadowOpacity(0.8f);
  card->setShadowOffset({-4, -4});
  card->setShadowRadius(6);
  round->setBackgroundColor(NSColor::clear());
  setNullText(ordinaryNullText);
  theView_->setBackgroundColor(paletteTOCBackground());
  gutter()->setBackgroundColor(paletteTOCBackground());
  scrollView()->setBackgroundColor(paletteTOCBackground());
  card->setBackgroundColor(paletteAllOnes());
  card->setShadowColor(paletteDropShadowStyle10Percent());
  highlightToEdit_.reset();
}

void GutterViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  addScrollObservers();
}

void GutterViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  removeScrollObservers();
}

const std::shared_ptr<NSStoryboard>& GutterViewController::gutterStoryboard()
{
  if (!gutterStoryboard_)
    gutterStoryboard_ = make<NSStoryboard>("Gutter");
  return gutterStoryboard_;
}

int GutterViewController::buttonPixelSize() const
{
  const auto screen = NSScreen::main();
  const CGFloat scale = screen ? screen->backingScaleFactor() : 1;
  return static_cast<int>(std::round(buttonSize * scale));
}

void GutterViewController::setNullText(const std::string& text)
{
  nullLabel()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString(text), {{NSAttributedString::Key::paragraphStyle,
                                                    std::shared_ptr<NSParagraphStyle>(paragraphCenteredStyle_)},
                                                   {NSAttributedString::Key::font, NSFont::systemFont(13)},
                                                   {NSAttributedString::Key::foregroundColor, paletteNormalText()}}));
}

std::shared_ptr<NSImage> GutterViewController::cardButtonImage() const
{
  auto image = std::make_shared<NSImage>(NSSize{40, 40});
  image->lockFocus();
  const auto context = NSGraphicsContext::current();
  NSColor::clear()->set();
  NSRectFillUsingOperation(NSRect{0, 0, 40, 40},
                           context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
  if (context)
    context->saveGraphicsState();
  NSShadow shadow;
  shadow.setShadowColor(paletteDropShadowStyle10Percent());
  shadow.setShadowOffset({0, 0});
  shadow.setShadowBlurRadius(6);
  shadow.set();
  fromHex("#FFFFFF")->setFill();
  NSBezierPath::bezierPathWithOvalInRect(NSRect{6, 6, 28, 28}).fill();
  if (context)
    context->restoreGraphicsState();
  // The star in the light look's ink on the disc, always white: in the dark look's it
  // would be white on white.
  if (const auto star = NSImage::imageNamed("star fill"))
    NSAppearance::named(NSAppearance::Name::aqua)->performAsCurrentDrawingAppearance(
        [&] { star->draw(NSRect{14, 14, 12, 12}); });
  image->unlockFocus();
  return image;
}

void GutterViewController::attachToSplitView(const std::shared_ptr<SplitviewViewController>& splitViewController)
{
  loadViewIfNeeded();
  const auto splitView = splitViewController ? splitViewController->splitView() : nullptr;
  if (!splitView)
    return;
  // The split view takes the button (and places it), so hold it while it moves.
  const auto button = gutterDisclosureButton();
  splitView->updateGutterDisclosureButton(std::static_pointer_cast<GutterViewController>(shared_from_this()), button,
                                          gutterDisclosureTrailingConstraint());
  gutterDisclosureTrailingConstraint_ = splitView->gutterDisclosureTrailingConstraint();
}

void GutterViewController::bindCardFocus()
{
  const auto weak = weakSelf();
  fakeButton2()
      ->focusChange()
      .sink([weak](bool focused) {
        const auto self = weak.lock();
        if (!self)
          return;
        const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(self->cardVC());
        // The margin may have expanded or collapsed since the border was drawn: losing
        // the focus clears it from both forms, so the other never shows a stale one.
        if (!focused) {
          if (help)
            animateFocusBorder(help->closeButton()->layer(), false, 16);
          animateFocusBorder(self->cardButton()->layer(), false, 16);
        } else if (self->rightGutterExpanded_) {
          if (help)
            animateFocusBorder(help->closeButton()->layer(), true, 16);
        } else {
          animateFocusBorder(self->cardButton()->layer(), true, 16);
        }
      })
      .store(subscriptions_);
}

void GutterViewController::populate(const std::shared_ptr<ViewerBookViewController>& viewer,
                                    const std::shared_ptr<BookViewModel>& bookViewModel,
                                    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator)
{
  assertMainThread("GutterViewController::populate");
  loadViewIfNeeded();
  subscriptions_.clear();
  lexivaneBookVC_ = viewer;
  bookViewModel_ = bookViewModel;
  bookPanelsCoordinator_ = bookPanelsCoordinator;
  highlightersCoordinator_ = highlightersCoordinator;
  noteWidth_ = expandedGutterWidth_ - buttonSize - buttonLeading - noteLeading - noteTrailing;
  highlightToEdit_.reset();
  nullLabelLeadingConstraint()->setConstant(0);
  nullLabelTrailingConstraint()->setConstant(0);
  nullLabel()->setHidden(true);
  rightGutterExpanded_ = false;
  setScrollBarVisibile(!rightGutterExpanded_);
  const bool ordinaryBook = bookViewModel && bookViewModel->book() && !bookViewModel->book()->isSideLoaded();
  setNullText(ordinaryBook ? ordinaryNullText : sideLoadedNullText);
  fakeButton2()->setAccessibilityRole("");
  const auto weak = weakSelf();
  fakeButton2()
      ->pressed()
      .sink([weak] {
        const auto self = weak.lock();
        const auto panels = self ? self->bookPanelsCoordinator_.lock() : nullptr;
        if (!panels)
          return;
        // The panels coordinator's dismissal of the help card: the card goes and is
        // recorded as seen.
        if (self->rightGutterExpanded_)
          panels->refreshAskwynMargin();
        else
          panels->toggleGutterExpanded(nullptr);
      })
      .store(subscriptions_);
  cardButton()
      ->pressed()
      .sink([weak] {
        const auto self = weak.lock();
        if (const auto panels = self ? self->bookPanelsCoordinator_.lock() : nullptr)
          panels->toggleGutterExpanded(nullptr);
      })
      .store(subscriptions_);
  bindCardFocus();
}

void GutterViewController::setScrollBarVisibile(bool visible)
{
  scrollBarVisibile_ = visible;
  scrollView()->setHasVerticalScroller(visible);
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->setScrollBarVisibility(scrollBarVisibile_, false);
}

void GutterViewController::observePointsOfInterest(const std::shared_ptr<JQContentPointOfInterestSet>& set)
{
  gutterConnection_ = set;
  if (!set)
    return;
  if (const auto askwyn = askwynCoordinatorDelegate_.lock()) {
    if (const auto enrichments = askwyn->askwynViewModel()->enrichments)
      set->setAskwynEnrichmentCollection(enrichments);
    if (const auto statuses = askwyn->statusCollection())
      set->setAskwynEnrichmentStatusCollection(statuses);
  }
  const auto weak = weakSelf();
  auto callback = std::make_shared<JQCallbackForContentPointsOfInterest>(
      [weak](const std::vector<JQContentPoiNote>& notes, const std::shared_ptr<JQHighlightCollection>& noteCollection,
             const std::vector<JQContentPoiAskwyn>& askwynPois,
             const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
             const std::vector<JQContentPoiPageBoundary>& pageBoundaries) {
        if (const auto self = weak.lock()) {
          self->pageReportedLayout();
          self->reloadPointsOfInterest(notes, noteCollection, askwynPois, askwynCollection, pageBoundaries);
          self->announceVisibleButtons();
        }
      },
      [weak](double y) {
        if (const auto self = weak.lock()) {
          self->pageReportedScroll(y);
          self->announceVisibleButtons();
        }
      },
      [weak](double height) {
        if (const auto self = weak.lock()) {
          self->pageReportedLayout();
          self->setNativeContentHeight(height);
          self->announceVisibleButtons();
        }
      });
  poiObserver_ = set->observeChanges(callback);
}

void GutterViewController::setStudyQuestionCoordinator(const std::shared_ptr<AskwynCoordinator>& coordinator)
{
  askwynCoordinatorDelegate_ = coordinator;
  showAskwyn_ = coordinator ? coordinator->isNudgeForEachQuestionOn() : false;
}

void GutterViewController::setCoveredBottom(CGFloat height)
{
  height = std::isfinite(height) ? std::max<CGFloat>(0, height) : 0;
  if (height == coveredBottom_)
    return;
  coveredBottom_ = height;
  if (!isViewLoaded())
    return;
  // Only the column's height changes: a scroll this pulls back at the column's end is the
  // margin's own, never sent to the page, and the margin then shows what the page shows.
  ignoreScroll_ = true;
  scrollBottomConstraint()->setConstant(-height);
  view()->layoutSubtreeIfNeeded();
  ignoreScroll_ = false;
  layoutPages(std::nullopt);
}

void GutterViewController::setShowsStudyQuestions(bool show)
{
  showAskwyn_ = show;
  reloadPointsOfInterest(cachedNotePoi_, cachedNoteCollection_, cachedAskwynPoi_, cachedAskwynCollection_,
                         cachedPageBoundaries_);
}
