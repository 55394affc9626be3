// The reader overview's coach marks and the onboarding carousel in runs of the whole
// application: the marks with and without study questions, leaving the overview, and
// the carousel's pages, dots, scrolling and ways out, shown by a test presenter.
#include "WindowAndTabManager/OpenReader.h"
#include "support/ImageButtonLook.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderOnboardingViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/PreventInteractionView.h"
#include "core/mac/ui/views/ScrollWheelView.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/AppRecords.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void press(BasicButton& button)
{
  button.performClick({});
  ApplicationRun::advance(1.0);
}

struct Overview : OpenReader {
  Overview()
  {
    controller = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock());
    overlay = coordinator->overlayView.lock();
  }
  std::shared_ptr<ReaderFeaturesOverlayViewController> show()
  {
    coordinator->showReaderOverview();
    ApplicationRun::advance(0);
    return coordinator->featuresOverlayVC();
  }
  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<BasicView> overlay;
};

std::vector<std::shared_ptr<NSView>> studyQuestionMarks(const ReaderFeaturesOverlayViewController& view)
{
  const auto asView = [](const auto& each) { return std::static_pointer_cast<NSView>(each); };
  return {asView(view.askwynTop.image.get()), asView(view.askwynTopVLine.get()), asView(view.askwynTopHLine.get()),
          asView(view.askwynTop.label.get()), asView(view.askwyn.image.get()),   asView(view.askwynLine.get()),
          asView(view.askwyn.label.get()),    asView(view.askwynBox.get()),      asView(view.powerFeatureView.get())};
}

} // namespace

TEST(ReaderOverview, MarksEachControlAndTheStudyQuestionsOnlyForABookWithThem)
{
  Overview reader;
  AnnouncementLog::clear();
  auto overview = reader.show();
  ASSERT_TRUE(overview && reader.overlay);
  EXPECT_FALSE(reader.overlay->isHidden());
  EXPECT_EQ(overview->view()->superview(), reader.overlay);
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Showing Reader Overview"});
  for (const auto& view : studyQuestionMarks(*overview))
    EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(overview->workbookImageViewTrailingConstraint.get()->constant(), 20);
  EXPECT_EQ(overview->toc.label.get()->stringValue(),
            "Table of Contents\nOpen and close the table of contents to view and jump to specific chapters.");
  EXPECT_EQ(overview->toc.image.get()->accessibilityLabel(),
            std::optional<std::string>(
                "Table of Contents\nOpen and close the table of contents to view and jump to specific chapters."));
  EXPECT_EQ(overview->search.label.get()->stringValue(), "Search\nFind content, figures, highlights, and notes");
  EXPECT_EQ(overview->options.image.get()->toolTip(), std::optional<std::string>("More Options"));
  EXPECT_EQ(overview->page.image.get()->toolTip(), std::optional<std::string>("Go to Page"));
  EXPECT_EQ(overview->prevPageImageView.get()->toolTip(), std::optional<std::string>("Previous Page"));
  const auto pill = overview->backToPage.image.get()->image();
  ASSERT_TRUE(pill);
  EXPECT_DOUBLE_EQ(overview->backToPageWidthConstraint.get()->constant(), pill->size().width);
  EXPECT_GT(pill->size().width, 36 + 24) << "text + icon + 36";
  EXPECT_EQ(overview->notes.image.get()->image()->size(), (NSSize{46, 46}));
  EXPECT_TRUE(overview->notesVLine.get()->isHidden());
  EXPECT_EQ(overview->tocLine.get()->frame().height(), 1);

  reader.coordinator->focusMenuButton();
  reader.coordinator->bookPanelsCoordinator->hasAskwyn = true;
  overview = reader.show();
  for (const auto& view : studyQuestionMarks(*overview))
    EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(overview->workbookImageViewTrailingConstraint.get()->constant(), 80);
  EXPECT_EQ(overview->powerFeatureTextField.get()->stringValue(), "POWER FEATURE");
  EXPECT_EQ(overview->askwyn.label.get()->stringValue(),
            "Askwyn\n\nPrep & Practice: confirm what you know, as you go, with free practice questions.");
}

// The marks' discs are white in both looks, so their icons must show dark on them.
TEST(ReaderOverview, EveryMarkShowsItsIconDarkOnItsWhiteDiscInEitherLook)
{
  for (const auto& look : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    Overview reader;
    NSApp->setAppearance(NSAppearance::named(look));
    const auto overview = reader.show();
    ASSERT_TRUE(overview);
    const std::pair<const char*, std::shared_ptr<NSImageView>> marks[] = {
        {"contents", overview->toc.image.get()},         {"workbook", overview->workbook.image.get()},
        {"bookmark", overview->addBookmark.image.get()}, {"page", overview->page.image.get()},
        {"search", overview->search.image.get()}};
    for (const auto& [name, view] : marks) {
      ASSERT_TRUE(view && view->image()) << name;
      const auto pixels = FrameCapture::of(*view);
      int dark = 0;
      for (int y = pixels.height() / 2 - 10; y < pixels.height() / 2 + 10; ++y)
        for (int x = pixels.width() / 2 - 10; x < pixels.width() / 2 + 10; ++x) {
          const CGColor p = pixels.pixel(x, y);
          dark += p.alpha > 0.5 && p.red + p.green + p.blue < 1.2;
        }
      EXPECT_GT(dark, 8) << name << (look == NSAppearance::Name::aqua ? " light" : " dark");
    }
  }
  NSApp->setAppearance(nullptr);
}

TEST(ReaderOverview, SwallowsClicksBeepsOnTabAndClosesOnceToTheMenuButton)
{
  Overview reader;
  auto overview = reader.show();
  overview = reader.show(); // shown twice: one set of handlers
  const auto window = reader.controller->view()->window();
  ASSERT_TRUE(window);
  const auto close = overview->closeButton();
  EXPECT_EQ(window->firstResponder(), close) << "without a screen reader the close button has the focus";

  const auto root = overview->theView();
  TestEvents::click(*root, {20, 300}, 1);
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(reader.overlay->isHidden()) << "a click elsewhere does nothing";

  window->makeFirstResponder(close);
  const int beeps = AppRecords::beeps();
  TestEvents::pressKey(*window, NSKeyCode::tab);
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(AppRecords::beeps(), beeps + 2);
  EXPECT_EQ(window->firstResponder(), close);

  int focusMoves = 0;
  const auto menu = reader.controller->menuButton();
  press(*close);
  EXPECT_TRUE(reader.overlay->isHidden());
  EXPECT_EQ(window->firstResponder(), menu);
  focusMoves += window->firstResponder() == menu;
  EXPECT_EQ(focusMoves, 1);

  reader.show();
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_TRUE(reader.overlay->isHidden()) << "Escape closes it too";
  EXPECT_EQ(window->firstResponder(), menu);
}

TEST(ReaderOverview, TheChevronsTurnWithTheLayoutDirectionAndAScreenReaderStartsOnTheContents)
{
  Overview reader;
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  NSPlatformSettings::shared().setScreenReaderRunning(true);
  auto overview = reader.show();
  EXPECT_EQ(overview->prevPageImageView.get()->toolTip(), std::optional<std::string>("Previous Page"));
  const auto label = overview->toc.label.get();
  const auto window = label->window();
  ASSERT_TRUE(window);
  EXPECT_EQ(overview->toc.image.get()->accessibilityFrame(),
            window->convertToScreen(label->convertTo(label->bounds(), nullptr)))
      << "read out where its text is";
  EXPECT_EQ(overview->toc.image.get()->accessibilityRole(), NSAccessibilityTextFieldRole);
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}

namespace {

// The carousel as a presenter would show it: in the popup the help coordinator holds.
struct Carousel : OpenReader {
  explicit Carousel(bool animations = true)
  {
    help = coordinator->helpAndOnboardingCoordinator;
    present(animations);
  }
  void present(bool animations)
  {
    const auto storyboard = make<NSStoryboard>("OnBoarding");
    carousel = instantiateControllerOrFail<ReaderOnboardingViewController>(*storyboard);
    carousel->loadViewIfNeeded();
    carousel->helpAndOnboardingCoordinator = help;
    carousel->showAnimations = animations;
    help->currentPopup =
        std::make_shared<PopupWindows>(PopupWindowStyle::modalNoTitleBar, carousel, std::optional<std::string>());
    help->currentPopup->showAt({100, 100});
    carousel->showPage(0);
  }
  std::vector<std::shared_ptr<BasicButton>> dots() const
  {
    return {carousel->dot1Button.get(), carousel->dot2Button.get(), carousel->dot3Button.get(),
            carousel->dot4Button.get()};
  }
  // The page's animation view, the last in its area; none when it is elsewhere.
  std::shared_ptr<LottieAnimationView> animation() const
  {
    const auto& views = carousel->animationContainerView.get()->subviews();
    if (views.empty() || views.back() != carousel->backgroundAnimation)
      return nullptr;
    return carousel->backgroundAnimation;
  }

  std::shared_ptr<HelpAndOnboardingCoordinator> help;
  std::shared_ptr<ReaderOnboardingViewController> carousel;
};

} // namespace

TEST(ReaderOnboarding, PagesOneToFourShowTheirTextsDotsAndButtons)
{
  Carousel shown(false);
  auto& carousel = *shown.carousel;
  for (const auto& dot : shown.dots())
    EXPECT_TRUE(dot->isHidden()) << "the welcome state has no dots";
  EXPECT_FALSE(carousel.showNextPageOnScroll()) << "nor scrolling";
  press(*carousel.nextButton.get());
  EXPECT_EQ(carousel.currentButtonNumber, 1);
  EXPECT_EQ(carousel.nextButton.get()->backgroundColor(), paletteBrandPrimary()) << "Next takes its pressed look";

  std::shared_ptr<LottieAnimationView> before;
  const struct {
    int page;
    std::string title, animation; // the resource, which this edition does not ship
    double width;
    bool last;
    std::string announcement;
  } pages[] = {
      {1, "Search everything at once", "SearchAnimation", 480, false, "Showing search information"},
      {2, "Save all your work in the workbook", "WorkbookAnimation", 480, false, "Showing workbook information"},
      {3, "View your notes inline", "GutterAnimation", 480, false, "Showing notes information"},
      {4, "Start reading!", "WrapUpAnimation", 180, true, "Showing summary"},
  };
  for (const auto& page : pages) {
    AnnouncementLog::clear();
    press(*shown.dots()[page.page - 1]);
    EXPECT_EQ(carousel.titleLabel.get()->stringValue(), page.title);
    EXPECT_EQ(carousel.titleLabel.get()->accessibilityLabel(), std::optional(page.title));
    const auto animation = shown.animation();
    ASSERT_TRUE(animation) << page.animation;
    EXPECT_NE(animation, before) << "a new view for each page";
    EXPECT_FALSE(animation->animation()) << "a missing " << page.animation << " shows nothing";
    EXPECT_EQ(animation->fixedValues().at("gradient*.Transform.Opacity"), 0);
    before = animation;
    EXPECT_DOUBLE_EQ(carousel.backgroundAnimation->currentProgress(), 1.0) << "the last frame without animations";
    EXPECT_EQ(carousel.animationContainerWidthConstraint.get()->constant(), page.width);
    EXPECT_EQ(carousel.descriptionLabel.get()->isHidden(), page.last);
    EXPECT_EQ(carousel.nextButton.get()->isHidden(), page.last);
    EXPECT_EQ(carousel.learnMoreButton.get()->isHidden(), !page.last);
    EXPECT_EQ(carousel.getStartedButton.get()->isHidden(), !page.last);
    EXPECT_EQ(carousel.searchLabel.get()->isHidden(), !page.last) << "the wrap-up labels at once";
    EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{page.announcement});
    for (int dot = 1; dot <= 4; ++dot) {
      const auto& button = *shown.dots()[dot - 1];
      EXPECT_EQ(button.state() == NSControlStateValue::on, dot == page.page) << page.page << " " << dot;
      EXPECT_EQ(button.image(), dot == page.page ? carousel.selectedButtonImage : carousel.unSelectedButtonImage);
    }
  }
  EXPECT_FALSE(carousel.showNextPageOnScroll()) << "no page after the last";
  EXPECT_TRUE(carousel.showPreviousPageOnScroll());
  EXPECT_EQ(carousel.currentButtonNumber, 3);
  EXPECT_EQ(carousel.animationContainerView.get()->subviews().size(), 1u) << "the wrap-up animation is gone";
  carousel.showPage(1);
  EXPECT_FALSE(carousel.showPreviousPageOnScroll());
  EXPECT_EQ(carousel.currentButtonNumber, 1);
  TestEvents::scroll(*carousel.theView(), {20, 20}, NSEventPhase::began, -3, 0);
  EXPECT_EQ(carousel.currentButtonNumber, 2) << "a swipe right goes one page on";
}

// The header's close cross and the page dots are their pictures alone on the card, in
// either look: they were drawn in push-button bezels, the cross shrunk inside its own.
TEST(ReaderOnboarding, TheCloseCrossAndThePageDotsAreTheirPicturesAlone)
{
  for (const auto& appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    SCOPED_TRACE(appearance == NSAppearance::Name::aqua ? "light" : "dark");
    NSApp->setAppearance(NSAppearance::named(appearance));
    Carousel shown(false);
    auto& carousel = *shown.carousel;
    press(*carousel.nextButton.get());
    const auto card = carousel.innerView.get();
    card->layoutSubtreeIfNeeded();
    const auto picture = FrameCapture::of(*card);
    const auto close = imageButtonLook(picture, boxInPicture(*carousel.closeButton.get(), *card));
    EXPECT_EQ(close.bezelPixels, 0) << "a bezel round the close cross";
    EXPECT_GT(close.pictureWidth, 0.28) << "the cross at its own size";
    for (const auto& dot : shown.dots()) {
      ASSERT_FALSE(dot->isHidden());
      // The page's dot is dark; the others are thin light grey rings well inside their
      // boxes, above which a bezel's edge ran.
      const auto look = imageButtonLook(picture, boxInPicture(*dot, *card), 10);
      EXPECT_GT(look.pictureWidth, 0.5) << "a dot at its own size";
      if (dot->image() == carousel.unSelectedButtonImage) {
        EXPECT_EQ(look.topEdgePixels, 0) << "a bezel round another page's dot";
      }
    }
  }
  NSApp->setAppearance(nullptr);
}

TEST(ReaderOnboarding, TheWrapUpChainShowsItsLabelsOneByOne)
{
  Carousel shown(true);
  auto& carousel = *shown.carousel;
  carousel.showPage(4);
  const auto visible = [&] {
    return std::to_string(!carousel.searchLabel.get()->isHidden()) +
           std::to_string(!carousel.notesLabel.get()->isHidden()) +
           std::to_string(!carousel.gutterLabel.get()->isHidden());
  };
  EXPECT_EQ(visible(), "000");
  std::vector<std::string> seen{visible()};
  for (int turn = 0; turn < 40 && seen.back() != "111"; ++turn) {
    ApplicationRun::advance(0.1);
    if (visible() != seen.back())
      seen.push_back(visible());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"000", "100", "110", "111"}));
}

TEST(ReaderOnboarding, ScreenReaderRolesComeBackHalfASecondAfterAPageChange)
{
  Carousel shown(false);
  NSPlatformSettings::shared().setScreenReaderRunning(true);
  auto& carousel = *shown.carousel;
  carousel.showPage(2);
  EXPECT_EQ(carousel.nextButton.get()->accessibilityRole(), NSAccessibilityRole());
  ApplicationRun::advance(0.4);
  EXPECT_EQ(carousel.nextButton.get()->accessibilityRole(), NSAccessibilityRole());
  ApplicationRun::advance(0.2);
  EXPECT_EQ(carousel.nextButton.get()->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_EQ(carousel.dot2Button.get()->accessibilityRole(), NSAccessibilityRadioButtonRole);
  NSPlatformSettings::shared().setScreenReaderRunning(false);
}

TEST(ReaderOnboarding, LearnMoreClosesTheCarouselThenShowsTheOverview)
{
  Carousel shown(false);
  auto& carousel = *shown.carousel;
  carousel.showPage(4);
  const auto popup = shown.help->currentPopup;
  press(*carousel.learnMoreButton.get());
  EXPECT_EQ(shown.help->currentPopup, popup) << "kept, closed, until the next popup replaces it";
  const auto window = carousel.view()->window();
  EXPECT_FALSE(window && window->isVisible()) << "the carousel is closed";
  const auto overlay = shown.coordinator->overlayView.lock();
  EXPECT_FALSE(overlay->isHidden()) << "and the overview is up";

  shown.coordinator->focusMenuButton();
  shown.present(false);
  shown.carousel->showPage(4);
  const auto again = shown.carousel->view()->window();
  press(*shown.carousel->getStartedButton.get());
  EXPECT_FALSE(again && again->isVisible()) << "the carousel is closed";
  EXPECT_TRUE(overlay->isHidden()) << "Get started only leaves";
}
