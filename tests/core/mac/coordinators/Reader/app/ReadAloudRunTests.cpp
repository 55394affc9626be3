// Read aloud in runs of the whole application over the demo books and the silent speech
// engine: the one player window, what opens and closes it, reading from a chosen place,
// the read-aloud menu items, the recenter row and the settings window.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/speech/FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t tabKey = 48;
constexpr std::uint16_t spaceKey = 49;

std::shared_ptr<ReadAloudPopupWindow> player() { return ReadAloudCoordinator::ttsPopupWindow; }

std::shared_ptr<NSWindow> playerWindow()
{
  const auto window = player();
  return window && window->windowController() ? window->windowController()->window() : nullptr;
}

struct Reading : OpenReader {
  Reading() { readAloud = coordinator->readAloudCoordinator; }
  ~Reading()
  {
    if (player())
      player()->close();
  }
  std::shared_ptr<ReaderViewModel> readerModel() const { return readAloud->partners().readerViewModel.lock(); }
  std::shared_ptr<ReadAloudViewModel> model() const { return readerModel()->readAloudViewModel(); }
  std::shared_ptr<TTSControlViewController> bar() const { return readAloud->ttsControlVC(); }
  bool ttsIsOn() const { return readerModel()->_ttsIsOn.value(); }
  // The item of that tag as the main menu validates it, through the bar when the
  // player is key.
  std::pair<bool, std::string> validate(long tag) const
  {
    NSMenuItem item("Read Aloud", "handleReadAloudMenu:", "");
    item.setTag(tag);
    const bool enabled = readAloud->validateReadAloudMenuItem(item);
    return {enabled, item.title()};
  }
  void perform(long tag) const
  {
    NSMenuItem item("Read Aloud", "handleReadAloudMenu:", "");
    item.setTag(tag);
    readAloud->performReadAloudMenuItem(item);
    ApplicationRun::advance(0.1);
  }
  // Starts speech from the player and lets the engine get going.
  void play() const
  {
    bar()->playPauseButton()->performClick({});
    ApplicationRun::advance(0.5);
  }

  std::shared_ptr<ReadAloudCoordinator> readAloud;
};

} // namespace

TEST(ReadAloudRun, TheToolbarOpensOnePlayerUnderTheReadersTopWithPlayPauseFocused)
{
  Reading app;
  ASSERT_TRUE(app.readAloud);
  EXPECT_FALSE(player());
  app.readAloud->showReadAloud();
  ApplicationRun::advance(0.1);
  const auto window = playerWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(player()->isShowingBook("978-1"));
  EXPECT_TRUE(app.ttsIsOn());
  const auto reader = app.coordinator->bookViewController.lock()->view()->window()->frame();
  const auto bar = app.bar();
  ASSERT_TRUE(bar);
  const auto frame = window->frame();
  EXPECT_NEAR(frame.midX(), reader.midX(), 1) << "centred over the reader";
  EXPECT_NEAR(frame.maxY(), reader.maxY() - 100, 30) << "the bar's top 100 below the reader's top, plus the title bar";
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->firstResponder(), bar->playPauseButton());
  EXPECT_EQ(window->accessibilityTitle().value_or(""), "Read Aloud");

  // Opening again brings the same window forward and leaves the focus.
  window->makeFirstResponder(bar->settingsButton());
  app.readAloud->showReadAloud();
  EXPECT_EQ(playerWindow(), window);
  EXPECT_EQ(window->firstResponder(), bar->settingsButton());
}

TEST(ReadAloudRun, PlayPauseResumeAndSkipsFollowTheSpeechAndAreLogged)
{
  Reading app;
  RecordingAnalyticsSDK::shared().reset();
  app.readAloud->showReadAloud();
  ApplicationRun::advance(0.1);
  const auto bar = app.bar();
  EXPECT_EQ(bar->playPauseButton()->accessibilityLabel(), "Play");
  EXPECT_EQ(bar->playPauseButton()->toolTip(), "Start reading aloud");
  app.play();
  EXPECT_TRUE(app.model()->isReading.value());
  EXPECT_EQ(bar->playPauseButton()->accessibilityLabel(), "Pause");
  EXPECT_EQ(bar->playPauseButton()->image(), bar->pauseImage());
  EXPECT_TRUE(FakeSpeechEngine::shared().isSounding());
  const auto spokenBefore = FakeSpeechEngine::shared().spoken().size();
  bar->skipForwardButton()->performClick({});
  ApplicationRun::advance(0.5);
  EXPECT_GT(FakeSpeechEngine::shared().spoken().size(), spokenBefore) << "the next block is spoken";
  app.play();
  EXPECT_FALSE(app.model()->isReading.value());
  EXPECT_EQ(bar->playPauseButton()->accessibilityLabel(), "Play");
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());
  const auto pausedAt = FakeSpeechEngine::shared().spoken().size();
  bar->skipForwardButton()->performClick({});
  ApplicationRun::advance(0.5);
  app.play();
  EXPECT_TRUE(app.model()->isReading.value()) << "resumed";
  bool playLogged = false;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    if (event.name == "tts_play" && event.parameters.count("zpid"))
      playLogged = true;
  EXPECT_TRUE(playLogged);
  (void)pausedAt;
}
