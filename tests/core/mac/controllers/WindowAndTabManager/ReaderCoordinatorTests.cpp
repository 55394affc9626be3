// The reader coordinator of an open reader in runs of the whole application: the page
// colour as the system appearance and the book's stored colour decide it, the overlay
// over the reader, the study-question nudge strip and the read-aloud player at the end.
#include "OpenReader.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"
#include "platform//appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/CIFilter.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>

namespace {

// The page colour the viewer shows and the placeholder the reader gives it, as one line.
std::string pageColour(const OpenReader& reader)
{
  const auto& delegate = *reader.delegate;
  std::string placeholder = "other placeholder";
  for (const char* name : {"default-desktop", "night-desktop"})
    if (delegate.defaultPlaceholderImage == NSImage::imageNamed(name))
      placeholder = name;
  for (const char* hex : {"#ffffff", "#2f2f38"})
    if (delegate.defaultPlaceholderBackgroundColor == colorWithHexString(hex)->cgColor())
      placeholder += std::string(" on ") + hex;
  return "mode " + std::to_string(reader.viewer->contentControls()->getMode()) + ", " + placeholder;
}

// The system's appearance reaches the windows on a later turn.
void systemIsDark(bool dark)
{
  NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
  ApplicationRun::advance(0);
}

void followDisplay(bool follow) { BookState("978-1").setBool(follow, "followDisplayForBackgroundColor"); }

struct LightSystem {
  LightSystem() { NSPlatformSettings::shared().setSystemAppearanceIsDark(false); }
  ~LightSystem() { NSPlatformSettings::shared().setSystemAppearanceIsDark(false); }
};

} // namespace

TEST(ReaderCoordinator, ThePageColourFollowsTheSystemAppearanceWhileTheBookFollowsTheDisplay)
{
  LightSystem light;
  OpenReader reader;
  EXPECT_EQ(pageColour(reader), "mode 0, default-desktop on #ffffff");
  systemIsDark(true);
  EXPECT_EQ(pageColour(reader), "mode 1, night-desktop on #2f2f38");
  systemIsDark(false);
  EXPECT_EQ(pageColour(reader), "mode 0, default-desktop on #ffffff");

  followDisplay(false);
  systemIsDark(true);
  EXPECT_EQ(pageColour(reader), "mode 0, default-desktop on #ffffff") << "the display no longer counts";
}

TEST(ReaderCoordinator, AStoredPageColourIsTheReadersFirstAndStaysWhileTheBookDoesNotFollowTheDisplay)
{
  LightSystem light;
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    OpenReader reader;
    followDisplay(false);
    reader.coordinator->ccMode.accept(mode); // as the display settings choose it
    ApplicationRun::advance(0);
    ApplicationRun::manager()->close(reader.coordinator->bookViewModel.lock());
    ApplicationRun::advance(0);

    library::open(library::book("978-1", "Tides"));
    ApplicationRun::advance(0);
    reader.coordinator = library::reader("978-1")->readerCoordinator;
    reader.delegate = reader.coordinator->bookReaderDelegate.lock();
    reader.viewer = reader.coordinator->lexivaneBookVC.lock();
    const auto placeholder = ", default-desktop on #ffffff";
    EXPECT_EQ(pageColour(reader), "mode " + std::to_string(mode) + placeholder) << "reopened with its colour";
    systemIsDark(true);
    EXPECT_EQ(pageColour(reader), "mode " + std::to_string(mode) + placeholder) << "the dark system changes nothing";
    systemIsDark(false);
  }
}

TEST(ReaderCoordinator, TheOverlayStartsCleanEachTimeAndTheOverviewLeavesWithTheFocusOnTheMenuButton)
{
  OpenReader reader;
  const auto& coordinator = reader.coordinator;
  const auto overlay = coordinator->overlayView.lock();
  const auto host = coordinator->viewForSplitview.lock();
  ASSERT_TRUE(overlay && host);
  const auto blurs = [&] {
    std::string names;
    for (const auto& filter : overlay->layer()->backgroundFilters().value_or(std::vector<CIFilter>{}))
      names += filter.name() + " " + std::to_string(std::any_cast<double>(filter.value(kCIInputRadiusKey))) + ";";
    return names;
  };

  coordinator->showOverlay(true);
  coordinator->showOverlay(true);
  EXPECT_EQ(blurs(), "CIGaussianBlur 4.000000;") << "one blur filter, however often it is shown";
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_EQ(overlay->backgroundColor()->cgColor(), (CGColor{0, 0, 0, 0.8}));
  EXPECT_EQ(host->accessibilityRole(), NSAccessibilityRole()) << "nothing behind the overlay is read out";
  coordinator->showOverlay(false);
  EXPECT_EQ(blurs(), "");
  EXPECT_FALSE(overlay->isHidden());
  coordinator->hideOverlay();
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_EQ(host->accessibilityRole(), NSAccessibilitySplitGroupRole);

  const auto menu = make<TintedImageButton>(NSRect{0, 0, 24, 24});
  coordinator->theView.lock()->addSubview(menu);
  coordinator->menuButton = menu;
  coordinator->showReaderOverview();
  const auto overview = coordinator->featuresOverlayVC();
  ASSERT_EQ(overlay->subviews().size(), 1u);
  EXPECT_EQ(overlay->subviews()[0], overview->view());
  EXPECT_EQ(overview->parent(), coordinator->bookViewController.lock());
  EXPECT_EQ(blurs(), "CIGaussianBlur 4.000000;");
  coordinator->focusMenuButton();
  EXPECT_TRUE(overlay->isHidden());
  EXPECT_TRUE(overlay->subviews().empty());
  EXPECT_FALSE(overview->parent()) << "the overview is kept but shown no more";
  EXPECT_EQ(coordinator->featuresOverlayVC(), overview);
  EXPECT_EQ(menu->window()->firstResponder(), menu);
}

TEST(ReaderCoordinator, TheNudgeStripSlidesOpenAndShutOnlyForABookWithStudyQuestions)
{
  OpenReader reader;
  const auto& coordinator = reader.coordinator;
  const auto strip = coordinator->askwynNudgeView.lock();
  const auto height = coordinator->askwynNudgeViewHeightConstraint.lock();
  ASSERT_TRUE(strip && height && coordinator->bookPanelsCoordinator);
  int completions = 0;

  coordinator->showNudgeView([&] { ++completions; });
  ApplicationRun::advance(1);
  EXPECT_EQ(completions, 0) << "no study questions, no strip";
  EXPECT_TRUE(strip->isHidden());
  EXPECT_FALSE(coordinator->hideNudgeView());

  coordinator->bookPanelsCoordinator->hasAskwyn = true;
  const auto nudge = std::dynamic_pointer_cast<AskwynNudgeViewController>(
      make<NSStoryboard>("Askwyn")->instantiateController("AskwynNudgeViewController"));
  ASSERT_TRUE(nudge);
  coordinator->installNudgeViewController(nudge);
  EXPECT_EQ(nudge->view()->superview(), strip);
  EXPECT_EQ(nudge->parent(), coordinator->bookViewController.lock());

  EXPECT_FALSE(coordinator->hideNudgeView()) << "it was not showing";
  ApplicationRun::advance(0.3);
  coordinator->showNudgeView([&] { ++completions; });
  EXPECT_FALSE(strip->isHidden());
  EXPECT_EQ(height->constant(), 0);
  ApplicationRun::advance(0.1);
  EXPECT_GT(height->constant(), 0);
  EXPECT_LT(height->constant(), 64);
  EXPECT_EQ(completions, 0);
  ApplicationRun::advance(0.15);
  EXPECT_EQ(height->constant(), 64);
  EXPECT_EQ(completions, 1);

  EXPECT_TRUE(coordinator->hideNudgeView());
  EXPECT_FALSE(strip->isHidden()) << "hidden once shut";
  ApplicationRun::advance(0.25);
  EXPECT_EQ(height->constant(), 0);
  EXPECT_TRUE(strip->isHidden());
}

TEST(ReaderCoordinator, StoppingAReaderClosesItsReadAloudPlayer)
{
  OpenReader reader;
  const auto readAloud = reader.coordinator->readAloudCoordinator;
  ASSERT_TRUE(readAloud);
  EXPECT_EQ(readAloud->currentBookId(), "978-1");
  readAloud->showReadAloud();
  ASSERT_TRUE(ReadAloudCoordinator::ttsPopupWindow);
  const auto readerModel = readAloud->partners().readerViewModel.lock();
  ASSERT_TRUE(readerModel);
  EXPECT_TRUE(readerModel->_ttsIsOn.value());
  reader.coordinator->stop();
  EXPECT_FALSE(ReadAloudCoordinator::ttsPopupWindow);
  EXPECT_FALSE(readerModel->_ttsIsOn.value());
  EXPECT_FALSE(reader.coordinator->readAloudCoordinator);
}

TEST(ReaderCoordinator, EachFlashcardReviewIsLoggedOnceWithItsBookAndOpensItsWindow)
{
  OpenReader reader;
  LogCapture log;
  JQFlashcardDeckRecord record;
  record.title = "Tides";
  reader.coordinator->openFlashcardReviewWindow(FlashcardDeckViewModel::make(nullptr, record, {}, nullptr));
  ApplicationRun::advance(0);
  const auto lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const auto& line) { return line.message.rfind("Event flashcards_study ", 0) == 0; }),
            1);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.message.rfind("Event flashcards_study ", 0) == 0 && line.message.find("978-1") != std::string::npos;
  })) << "under the book's identifier";
  const auto windows = NSApp->windows();
  EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](const auto& window) {
    return std::dynamic_pointer_cast<FlashcardReviewViewController>(window->contentViewController()) != nullptr;
  }));
}
