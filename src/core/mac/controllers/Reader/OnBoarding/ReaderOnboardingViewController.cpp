#include "core/mac/controllers/Reader/OnBoarding/ReaderOnboardingViewController.h"

#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "core/mac/ui/views/SlantedGradientView.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

#include <vector>

namespace {

constexpr CGFloat wideAnimation = 480;
constexpr CGFloat narrowAnimation = 180;
constexpr int lastPage = 4;

template <class T>
std::shared_ptr<T> placed(NSView& parent, NSRect frame)
{
  auto view = make<T>(frame);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent.addSubview(view);
  return view;
}

std::shared_ptr<BasicTextField> placedLabel(NSView& parent, CGFloat width)
{
  auto label = BasicTextField::label(NSRect{0, 0, width, 24});
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setPreferredMaxLayoutWidth(width);
  parent.addSubview(label);
  NSLayoutConstraint::activate({label->widthAnchor().constraintEqualToConstant(width)});
  return label;
}

void fixSize(NSView& view, CGFloat width, CGFloat height)
{
  NSLayoutConstraint::activate({view.widthAnchor().constraintEqualToConstant(width),
                                view.heightAnchor().constraintEqualToConstant(height)});
}

std::shared_ptr<NSImage> dotImage(bool selected)
{
  auto image = std::make_shared<NSImage>(NSSize{14, 14});
  image->lockFocus();
  if (selected) {
    paletteThemeColor9C()->setFill();
    NSBezierPath::bezierPathWithOvalInRect({1, 1, 12, 12}).fill();
  } else {
    fromHex("#DADADA")->set();
    NSBezierPath::bezierPathWithOvalInRect({3, 3, 8, 8}).stroke();
  }
  image->unlockFocus();
  return image;
}

} // namespace

ReaderOnboardingViewController::ReaderOnboardingViewController(const NSCoder& coder)
    : NSViewController(coder), centerParagraphStyle(std::make_shared<NSMutableParagraphStyle>()),
      wrappingParagraphStyle(std::make_shared<NSMutableParagraphStyle>()),
      selectedButtonImage(NSImage::imageNamed("circle")), unSelectedButtonImage(NSImage::imageNamed("circle")),
      backgroundAnimation(make<LottieAnimationView>(nullptr))
{
}

// A card over a dimmed backdrop: the header band with the animation and the close
// button, the title and description under it, the dots and the buttons at the bottom.
void ReaderOnboardingViewController::loadView()
{
  theView_ = make<ScrollWheelView>(NSRect{0, 0, 640, 520});
  auto& root = *theView_;
  auto card = placed<BasicView>(root, {0, 0, 560, 440});
  fixSize(*card, 560, 440);
  NSLayoutConstraint::activate({card->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
                                card->centerYAnchor().constraintEqualTo(root.centerYAnchor())});
  auto header = placed<SlantedGradientView>(*card, {0, 0, 560, 230});
  NSLayoutConstraint::activate({header->topAnchor().constraintEqualTo(card->topAnchor()),
                                header->leadingAnchor().constraintEqualTo(card->leadingAnchor()),
                                header->trailingAnchor().constraintEqualTo(card->trailingAnchor()),
                                header->heightAnchor().constraintEqualToConstant(230)});
  auto area = placed<NSView>(*header, {0, 0, wideAnimation, 200});
  const auto areaWidth = area->widthAnchor().constraintEqualToConstant(wideAnimation);
  NSLayoutConstraint::activate({areaWidth, area->heightAnchor().constraintEqualToConstant(200),
                                area->centerXAnchor().constraintEqualTo(header->centerXAnchor()),
                                area->bottomAnchor().constraintEqualTo(header->bottomAnchor(), -10)});
  auto close = placed<BasicButton>(*header, {0, 0, 24, 24});
  fixSize(*close, 24, 24);
  NSLayoutConstraint::activate({close->topAnchor().constraintEqualTo(header->topAnchor(), 10),
                                close->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -10)});
  // The wrap-up page's three labels, beside its narrow animation.
  std::vector<std::shared_ptr<BasicTextField>> wrapUp;
  for (int i = 0; i < 3; ++i) {
    auto label = placedLabel(*header, 150);
    NSLayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(area->centerXAnchor(), 100),
                                  label->topAnchor().constraintEqualTo(header->topAnchor(), 60 + 40 * i)});
    wrapUp.push_back(label);
  }
  auto title = placedLabel(*card, 500);
  auto description = placedLabel(*card, 480);
  const auto descriptionTop = description->topAnchor().constraintEqualTo(title->bottomAnchor(), 8);
  NSLayoutConstraint::activate({title->centerXAnchor().constraintEqualTo(card->centerXAnchor()),
                                title->topAnchor().constraintEqualTo(header->bottomAnchor(), 20),
                                description->centerXAnchor().constraintEqualTo(card->centerXAnchor()), descriptionTop});
  std::vector<std::shared_ptr<BasicButton>> dots;
  for (int i = 0; i < 4; ++i) {
    auto dot = placed<BasicButton>(*card, {0, 0, 14, 14});
    fixSize(*dot, 14, 14);
    NSLayoutConstraint::activate({dot->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -30),
                                  dot->centerXAnchor().constraintEqualTo(card->centerXAnchor(), -33 + 22 * i)});
    dots.push_back(dot);
  }
  auto next = placed<BasicButton>(*card, {0, 0, 90, 32});
  auto learnMore = placed<BasicButton>(*card, {0, 0, 120, 32});
  auto getStarted = placed<BasicButton>(*card, {0, 0, 120, 32});
  for (const auto& button : {next, learnMore, getStarted})
    fixSize(*button, button->frame().width(), 32);
  NSLayoutConstraint::activate({
      next->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -24),
      next->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -20),
      getStarted->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -24),
      getStarted->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -20),
      learnMore->trailingAnchor().constraintEqualTo(getStarted->leadingAnchor(), -12),
      learnMore->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -20),
  });
  next->setTitle(NSLocalizedString("Next"));
  learnMore->setTitle(NSLocalizedString("Learn more"));
  getStarted->setTitle(NSLocalizedString("Get started"));
  wrapUp[0]->setStringValue(NSLocalizedString("Search"));
  wrapUp[1]->setStringValue(NSLocalizedString("Notes"));
  wrapUp[2]->setStringValue(NSLocalizedString("Margin"));
  title->setStringValue(NSLocalizedString(welcomeString));

  innerView = card;
  topBackgroundView = header;
  animationContainerView = area;
  animationContainerWidthConstraint = areaWidth;
  searchLabel = std::static_pointer_cast<NSTextField>(wrapUp[0]);
  notesLabel = std::static_pointer_cast<NSTextField>(wrapUp[1]);
  gutterLabel = std::static_pointer_cast<NSTextField>(wrapUp[2]);
  titleLabel = std::static_pointer_cast<NSTextField>(title);
  descriptionLabel = std::static_pointer_cast<NSTextField>(description);
  closeButton = close;
  descriptionLabelTopConstraint = descriptionTop;
  dot1Button = dots[0];
  dot2Button = dots[1];
  dot3Button = dots[2];
  dot4Button = dots[3];
  nextButton = next;
  learnMoreButton = learnMore;
  getStartedButton = getStarted;
  setView(theView_);
}

std::shared_ptr<BasicButton> ReaderOnboardingViewController::dot(int page) const
{
  switch (page) {
  case 1:
    return dot1Button.get();
  case 2:
    return dot2Button.get();
  case 3:
    return dot3Button.get();
  case 4:
    return dot4Button.get();
  default:
    return nullptr;
  }
}

void ReaderOnboardingViewController::viewDidLoad()
{
  assertMainThread("ReaderOnboardingViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto card = innerView.get();
  card->setCornerRadius(11);
  theView_->setBackgroundColor(NSColor::colorWithCalibratedRed(0, 0, 0, 0.8));
  card->setBackgroundColor(paletteAllOnes());
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(NSColor::colorWithCalibratedRed(0, 0, 0, 0.3));
  shadow->setShadowOffset({0, -2});
  shadow->setShadowBlurRadius(2);
  card->setShadow(shadow);
  const auto close = closeButton.get();
  close->setImage(tinted(NSImage::imageNamed("IconsMiscellaneousx small"), paletteAllOnes()));
  close->setBackgroundColor(NSColor::clear());
  for (int page = 1; page <= lastPage; ++page)
    dot(page)->setBackgroundColor(NSColor::clear());
  topBackgroundView.get()->setColors(paletteThemeColor7C(), paletteBrandPrimary());
  centerParagraphStyle->setAlignment(NSTextAlignment::center);
  wrappingParagraphStyle->setAlignment(NSTextAlignment::natural);
  wrappingParagraphStyle->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  const auto closeTitle = NSLocalizedString("Close");
  close->setToolTip(closeTitle);
  close->setAccessibilityLabel(closeTitle);
  close->setAccessibilityHelp(std::nullopt);
  const auto title = titleLabel.get();
  title->setAccessibilityRole(NSLocalizedString("heading level 1"));
  title->setAccessibilityLabel(title->stringValue());
  selectedButtonImage = dotImage(true);
  unSelectedButtonImage = dotImage(false);
  for (const auto& button : {close, nextButton.get(), dot1Button.get(), dot2Button.get(), dot3Button.get(),
                             dot4Button.get(), learnMoreButton.get(), getStartedButton.get()})
    button->setAccessibilityRole(NSAccessibilityRole());
  bindControls();
}

void ReaderOnboardingViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    return;
  const auto self = std::static_pointer_cast<ReaderOnboardingViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(restoreRolesDelay, [self] { self->restoreAccessibilityRoles(); });
}

void ReaderOnboardingViewController::restoreAccessibilityRoles()
{
  for (const auto& button : {closeButton.get(), nextButton.get(), learnMoreButton.get(), getStartedButton.get()})
    if (button)
      button->setAccessibilityRole(NSAccessibilityButtonRole);
  for (int page = 1; page <= lastPage; ++page)
    if (const auto each = dot(page))
      each->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  if (const auto window = view()->window())
    window->recalculateKeyViewLoop();
}

void ReaderOnboardingViewController::updateButtons(bool isLastPage)
{
  nextButton.get()->setHidden(isLastPage);
  learnMoreButton.get()->setHidden(!isLastPage);
  getStartedButton.get()->setHidden(!isLastPage);
  for (const auto& label : {searchLabel.get(), notesLabel.get(), gutterLabel.get()})
    label->setHidden(true);
}

void ReaderOnboardingViewController::showPage(int page)
{
  assertMainThread("ReaderOnboardingViewController.showPage");
  currentButtonNumber = page;
  for (int each = 1; each <= lastPage; ++each)
    dot(each)->setHidden(page == 0);
  if (page == 0) {
    updateButtons(false);
    return;
  }
  updateButtons(page == lastPage);
  for (int each = 1; each <= lastPage; ++each) {
    dot(each)->setImage(each == page ? selectedButtonImage : unSelectedButtonImage);
    dot(each)->setIsOn(false);
  }
  const bool voiceOver = NSWorkspace::shared().isVoiceOverEnabled();
  if (voiceOver) {
    if (const auto window = view()->window())
      window->makeFirstResponder(titleLabel.get());
    for (const auto& button : {closeButton.get(), nextButton.get(), dot1Button.get(), dot2Button.get(),
                               dot3Button.get(), dot4Button.get(), learnMoreButton.get(), getStartedButton.get()})
      button->setAccessibilityRole(NSAccessibilityRole());
  }
  if (const auto shown = dot(page)) {
    shown->setIsOn(true);
    updateButtons(page == lastPage);
    switch (page) {
    case 4:
      showWrapUpPage();
      break;
    case 3:
      showNotesPage();
      break;
    case 2:
      showWorkbookPage();
      break;
    default:
      showSearchPage();
      break;
    }
  }
  if (voiceOver) {
    const auto self = std::static_pointer_cast<ReaderOnboardingViewController>(shared_from_this());
    DispatchQueue::main().asyncAfter(restoreRolesDelay, [self] { self->restoreAccessibilityRoles(); });
  }
}

void ReaderOnboardingViewController::showPageTexts(const std::string& title, const std::string* description,
                                                   double width)
{
  const auto heading = titleLabel.get();
  heading->setAttributedStringValue(NSAttributedString(
      title, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(centerParagraphStyle)},
              {NSAttributedString::Key::font, systemFont17()},
              {NSAttributedString::Key::foregroundColor, paletteAllOnes()}}));
  heading->setAccessibilityLabel(title);
  const auto text = descriptionLabel.get();
  if (description) {
    text->setAttributedStringValue(NSAttributedString(
        *description,
        {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(centerParagraphStyle)},
         {NSAttributedString::Key::font, systemFont13()},
         {NSAttributedString::Key::foregroundColor, paletteBrightText()}}));
    text->setHidden(false);
  } else {
    text->setHidden(true);
  }
  animationContainerWidthConstraint.get()->setConstant(width);
}

void ReaderOnboardingViewController::showSearchPage()
{
  const auto description = NSLocalizedString("Find book content, figures, and saved work all in one search!");
  showPageTexts(NSLocalizedString("Search everything at once"), &description, wideAnimation);
  loadAnimation("SearchAnimation", *animationContainerView.get(), LottieLoopMode::playOnce);
  announce("Showing search information");
}

void ReaderOnboardingViewController::showWorkbookPage()
{
  const auto description =
      NSLocalizedString("Access your highlights, notes, bookmarks, and flashcards in one place.");
  showPageTexts(NSLocalizedString("Save all your work in the workbook"), &description, wideAnimation);
  loadAnimation("WorkbookAnimation", *animationContainerView.get(), LottieLoopMode::playOnce);
  announce("Showing workbook information");
}

void ReaderOnboardingViewController::showNotesPage()
{
  const auto description = NSLocalizedString("Add, edit, and view your comments right in the margin.");
  showPageTexts(NSLocalizedString("View your notes inline"), &description, wideAnimation);
  loadAnimation("GutterAnimation", *animationContainerView.get(), LottieLoopMode::playOnce);
  announce("Showing notes information");
}

void ReaderOnboardingViewController::showWrapUpPage()
{
  showPageTexts(NSLocalizedString("Start reading!"), nullptr, narrowAnimation);
  loadWrapUpAnimation("WrapUpAnimation", *animationContainerView.get(), LottieLoopMode::playOnce);
  announce("Showing summary");
}

void ReaderOnboardingViewController::bindControls()
{
  subscriptions_.clear();
  const std::weak_ptr<ReaderOnboardingViewController> weak =
      std::static_pointer_cast<ReaderOnboardingViewController>(shared_from_this());
  const auto leave = [](ReaderOnboardingViewController& self) {
    if (const auto coordinator = self.helpAndOnboardingCoordinator.lock())
      coordinator->dismissOnboardingAndFocusMenu();
  };
  subscriptions_.push_back(closeButton.get()->pressed().sink(weak, leave));
  for (int page = 1; page <= lastPage; ++page)
    subscriptions_.push_back(
        dot(page)->pressed().sink(weak, [page](ReaderOnboardingViewController& self) { self.showPage(page); }));
  subscriptions_.push_back(nextButton.get()->pressed().sink(weak, [](ReaderOnboardingViewController& self) {
    const auto next = self.nextButton.get();
    const auto title = NSLocalizedString("Next");
    next->setupPlainTextButton(title, paletteAllOnes(), systemFont13Medium(), paletteBrandPrimary());
    next->setToolTip(title);
    self.showPage(self.currentButtonNumber + 1);
  }));
  subscriptions_.push_back(learnMoreButton.get()->pressed().sink(weak, [](ReaderOnboardingViewController& self) {
    if (const auto coordinator = self.helpAndOnboardingCoordinator.lock()) {
      coordinator->dismissOnboardingAndFocusMenu();
      coordinator->dismissOnboardingAndShowReaderOverview();
    }
  }));
  subscriptions_.push_back(getStartedButton.get()->pressed().sink(weak, leave));
  subscriptions_.push_back(theView_->onScrollLeft().sink(
      weak, [](ReaderOnboardingViewController& self) { self.showPreviousPageOnScroll(); }));
  subscriptions_.push_back(theView_->onScrollRight().sink(
      weak, [](ReaderOnboardingViewController& self) { self.showNextPageOnScroll(); }));
}

namespace {

// The view of a named animation, filling the container, its gradient layers clear.
std::shared_ptr<LottieAnimationView> animationView(const std::string& name, NSView& container,
                                                   LottieContentMode contentMode, LottieLoopMode loopMode)
{
  auto view = make<LottieAnimationView>(LottieAnimation::named(name));
  view->setFrame(container.bounds());
  view->contentMode = contentMode;
  view->loopMode = loopMode;
  view->animationSpeed = 0.5;
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  container.addSubview(view);
  NSLayoutConstraint::activate({
      view->heightAnchor().constraintEqualTo(container.heightAnchor()),
      view->widthAnchor().constraintEqualTo(container.widthAnchor()),
      view->centerXAnchor().constraintEqualTo(container.centerXAnchor()),
      view->centerYAnchor().constraintEqualTo(container.centerYAnchor()),
  });
  view->setValue(0, "gradient*.Transform.Opacity");
  return view;
}

} // namespace

void ReaderOnboardingViewController::loadAnimation(const std::string& name, NSView& container, LottieLoopMode loopMode)
{
  for (const auto& subview : std::vector(container.subviews()))
    subview->removeFromSuperview();
  backgroundAnimation = animationView(name, container, LottieContentMode::top, loopMode);
  backgroundAnimation->setWantsLayer(true);
  if (const auto layer = backgroundAnimation->layer())
    layer->setBackgroundColor(NSColor::clear()->cgColor());
  if (showAnimations)
    backgroundAnimation->play();
  else
    backgroundAnimation->setCurrentProgress(1);
}

void ReaderOnboardingViewController::loadWrapUpAnimation(const std::string& name, NSView& container,
                                                         LottieLoopMode loopMode)
{
  const auto view = animationView(name, container, LottieContentMode::scaleAspectFill, loopMode);
  if (const auto layer = view->layer())
    layer->setBackgroundColor(NSColor::clear()->cgColor());
  backgroundAnimation = view;
  if (!showAnimations) {
    view->setCurrentProgress(1);
    for (const auto& label : {searchLabel.get(), notesLabel.get(), gutterLabel.get()})
      label->setHidden(false);
    return;
  }
  // Each step starts when the one before it reports its end, finished or not.
  const auto self = std::static_pointer_cast<ReaderOnboardingViewController>(shared_from_this());
  const auto fadeIn = [](const std::shared_ptr<NSTextField>& label, std::function<void()> then) {
    NSAnimationContext::runAnimationGroup(
        [label](NSAnimationContext& context) {
          context.setDuration(labelFadeDuration);
          if (label)
            label->animator().setHidden(false);
        },
        std::move(then));
  };
  view->play(0, 0.2, LottieLoopMode::playOnce, [self, view, fadeIn](bool) {
    fadeIn(self->searchLabel.get(), [self, view, fadeIn] {
      view->play(view->currentProgress(), 0.5, LottieLoopMode::playOnce, [self, view, fadeIn](bool) {
        fadeIn(self->notesLabel.get(), [self, view, fadeIn] {
          view->play(view->currentProgress(), 0.8, LottieLoopMode::playOnce, [self, view, fadeIn](bool) {
            fadeIn(self->gutterLabel.get(), [view] { view->play(view->currentProgress(), 1.0, LottieLoopMode::playOnce); });
          });
        });
      });
    });
  });
}

bool ReaderOnboardingViewController::showNextPageOnScroll()
{
  if (dot1Button.get()->isHidden() || currentButtonNumber >= lastPage)
    return false;
  showPage(currentButtonNumber + 1);
  return true;
}

bool ReaderOnboardingViewController::showPreviousPageOnScroll()
{
  if (dot1Button.get()->isHidden() || currentButtonNumber <= 1)
    return false;
  showPage(currentButtonNumber - 1);
  return true;
}
