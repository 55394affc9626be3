// Read aloud in runs of the whole application over the demo books and the silent speech
// engine: the one player window, what opens and closes it, reading from a chosen place,
// the read-aloud menu items, the recenter row and the settings window.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/foundation/TestURLOpener.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/speech/FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t readAloudTabKey = 48;
constexpr std::uint16_t readAloudSpaceKey = 49;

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

TEST(ReadAloudRun, AnotherBooksPlayerEndsTheFirstAndTagZeroBringsTheOpenOneForward)
{
  Reading first;
  library::open(library::book("978-2", "Harbour"));
  ApplicationRun::advance(0);
  const auto second = library::reader("978-2")->readerCoordinator;
  const auto secondReadAloud = second->readAloudCoordinator;
  const auto secondModel = secondReadAloud->partners().readerViewModel.lock();
  ASSERT_TRUE(secondReadAloud && secondModel);

  first.readAloud->showReadAloud();
  first.play();
  ASSERT_TRUE(player()->isShowingBook("978-1"));
  const auto firstWindow = playerWindow();
  NSMenuItem open("Show Read Aloud", "handleReadAloudMenu:", "");
  open.setTag(0);
  secondReadAloud->performReadAloudMenuItem(open);
  EXPECT_EQ(playerWindow(), firstWindow) << "the open player comes forward";
  EXPECT_FALSE(secondModel->_ttsIsOn.value()) << "the second book does not start";
  EXPECT_TRUE(first.model()->isReading.value());

  secondReadAloud->showReadAloud();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(player());
  EXPECT_TRUE(player()->isShowingBook("978-2"));
  EXPECT_TRUE(secondModel->_ttsIsOn.value());
  EXPECT_FALSE(first.ttsIsOn()) << "the first book's read aloud ended";
  EXPECT_FALSE(first.readerModel()->_readAloudViewModel);
  EXPECT_FALSE(first.bar());
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());

  first.coordinator->stop();
  EXPECT_TRUE(player() && player()->isShowingBook("978-2")) << "a closing reader ends only its own";
  playerWindow()->performClose({});
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(player()) << "closing the player ends its read aloud";
  EXPECT_FALSE(secondModel->_ttsIsOn.value());
  EXPECT_FALSE(secondReadAloud->ttsControlVC());
}

TEST(ReadAloudRun, ReadingFromHereStartsThereHalfASecondLaterButNotAfterThePlayerClosed)
{
  Reading app;
  const auto here = app.viewer->currentLocation();
  ASSERT_TRUE(here);
  app.readAloud->showReadAloud(*here);
  ASSERT_TRUE(player());
  EXPECT_EQ(playerWindow()->firstResponder(), app.bar()->playPauseButton());
  ApplicationRun::advance(0.45);
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());
  ApplicationRun::advance(0.3);
  EXPECT_TRUE(app.ttsIsOn());
  EXPECT_TRUE(FakeSpeechEngine::shared().isSounding());
  EXPECT_FALSE(app.model()->initialBehavior.value());
  app.readAloud->closeReadAloud();
  EXPECT_FALSE(player());
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());

  app.readAloud->showReadAloud(*here);
  ApplicationRun::advance(0.2);
  playerWindow()->performClose({});
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding()) << "no speech without a player to stop it";
  EXPECT_FALSE(app.ttsIsOn());
}

TEST(ReadAloudRun, MenuItemsAreEnabledAndTitledByThePlayersState)
{
  using Row = std::vector<bool>; // tags 0 to 9
  const struct {
    const char* state;
    std::function<void(Reading&)> setUp;
    Row enabled;
    const char* playTitle;
  } cases[] = {
      {"no player", [](Reading&) {}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Play"},
      {"paused", [](Reading& app) { app.readAloud->showReadAloud(); }, {1, 1, 0, 0, 0, 0, 1, 1, 1, 0}, "Play"},
      {"reading",
       [](Reading& app) {
         app.readAloud->showReadAloud();
         app.play();
       },
       {1, 1, 1, 1, 1, 0, 1, 1, 1, 0},
       "Pause"},
      {"recenter shown",
       [](Reading& app) {
         app.readAloud->showReadAloud();
         app.play();
         app.model()->speechController()->setAutomaticallyScroll(false);
         ApplicationRun::advance(1.0);
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
       "Pause"},
      {"fastest",
       [](Reading& app) {
         app.readAloud->showReadAloud();
         app.model()->readingSpeed = 4.0;
       },
       {1, 1, 0, 0, 0, 0, 0, 1, 1, 0},
       "Play"},
      {"slowest",
       [](Reading& app) {
         app.readAloud->showReadAloud();
         app.model()->readingSpeed = 0.5;
       },
       {1, 1, 0, 0, 0, 0, 1, 0, 1, 0},
       "Play"},
      {"coordinator gone",
       [](Reading&) {
         ReadAloudCoordinator::ttsPopupWindow = std::make_shared<ReadAloudPopupWindow>(
             PopupWindowStyle::topMost, std::make_shared<NSViewController>(NSCoder{}), "Read Aloud");
       },
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "Read Aloud"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.state);
    Reading app;
    each.setUp(app);
    Row enabled;
    for (long tag = 0; tag <= 9; ++tag)
      enabled.push_back(app.validate(tag).first);
    EXPECT_EQ(enabled, each.enabled);
    EXPECT_EQ(app.validate(1).second, each.playTitle);
    ReadAloudCoordinator::ttsPopupWindow.reset();
  }
}

TEST(ReadAloudRun, MenuItemsActOnTheOpenPlayer)
{
  Reading app;
  app.perform(1);
  EXPECT_FALSE(player()) << "only tag 0 opens the player";
  app.perform(0);
  ASSERT_TRUE(player());
  app.perform(1);
  ApplicationRun::advance(0.4);
  EXPECT_TRUE(app.model()->isReading.value()) << "tag 1 presses play";
  EXPECT_EQ(app.validate(1).second, "Pause");
  const auto speed = app.model()->readingSpeed.value();
  app.perform(6);
  EXPECT_DOUBLE_EQ(app.model()->readingSpeed.value(), speed + 0.1);
  EXPECT_EQ(app.bar()->speedButton()->title(), "1.1x");
  // A plain title: the set-up's coloured one gives way to the button's own text colour.
  const auto colour = std::any_cast<std::shared_ptr<NSColor>>(
      app.bar()->speedButton()->attributedTitle().attribute(NSAttributedString::Key::foregroundColor, 0));
  EXPECT_FALSE(colour->isEqual(*paletteLibrarySelectTabColor()));
  app.perform(7);
  app.perform(7);
  EXPECT_DOUBLE_EQ(app.model()->readingSpeed.value(), speed - 0.1);
  app.model()->readingSpeed = 3.95;
  app.perform(6);
  EXPECT_EQ(app.model()->readingSpeed.value(), 4.0) << "never past the fastest";
  app.perform(2);
  EXPECT_FALSE(player());
  EXPECT_FALSE(app.ttsIsOn());
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());
}

TEST(ReadAloudRun, CloseWithThePlayerKeyEndsReadAloudAndKeepsTheBook)
{
  Reading app;
  app.readAloud->showReadAloud();
  app.play();
  ASSERT_TRUE(playerWindow()->isKeyWindow());
  NSApp->sendAction("close:", nullptr, {});
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(player());
  EXPECT_FALSE(app.ttsIsOn());
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->view()->window() && reader->view()->window()->isVisible());
}

TEST(ReadAloudRun, TheRecenterRowComesAThirdOfASecondAfterFollowingStopsAndGoesOnRecenter)
{
  Reading app;
  app.readAloud->showReadAloud();
  ApplicationRun::advance(0.1);
  const auto bar = app.bar();
  const auto controller = app.model()->speechController();
  const auto height = playerWindow()->frame().height();
  EXPECT_TRUE(app.readAloud->isRecenterHidden());
  controller->setAutomaticallyScroll(false);
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(app.readAloud->isRecenterHidden()) << "not before the first start";

  app.play();
  controller->setAutomaticallyScroll(false);
  ApplicationRun::advance(1.5);
  EXPECT_FALSE(app.readAloud->isRecenterHidden()) << "once reading no longer follows the page";
  EXPECT_EQ(bar->playPauseBottomConstraint()->constant(), TTSControlViewController::recenterShownConstraint);
  EXPECT_EQ(playerWindow()->frame().height(), height + 40) << "the window grows by the row";
  EXPECT_FALSE(bar->recenterButton()->isHidden());
  EXPECT_FALSE(bar->readFromHereButton()->isHidden());

  bar->recenterButton()->performClick({});
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(app.readAloud->isRecenterHidden());
  EXPECT_EQ(bar->playPauseBottomConstraint()->constant(), TTSControlViewController::recenterHiddenConstraint);
  EXPECT_TRUE(controller->getAutomaticallyScroll()) << "Recenter follows the speech again";
  EXPECT_EQ(playerWindow()->frame().height(), height);
}

TEST(ReadAloudRun, ThePlayersTabLoopSkipsTheStripAndSpacePressesEachButton)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Reading app;
  app.readAloud->showReadAloud();
  const auto window = playerWindow();
  const auto bar = app.bar();
  std::vector<std::shared_ptr<NSResponder>> seen;
  for (int step = 0; step < 6; ++step) {
    seen.push_back(window->firstResponder());
    TestEvents::pressKey(*window, readAloudTabKey);
  }
  EXPECT_EQ(seen.front(), std::static_pointer_cast<NSResponder>(bar->playPauseButton()));
  EXPECT_EQ(seen.back(), seen.front()) << "Tab goes round the five buttons";
  std::vector<std::shared_ptr<NSResponder>> buttons{bar->speedButton(), bar->skipBackButton(), bar->playPauseButton(),
                                                    bar->skipForwardButton(), bar->settingsButton()};
  for (std::size_t step = 0; step + 1 < seen.size(); ++step)
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), seen[step]), buttons.end()) << step;
  std::sort(seen.begin(), seen.end() - 1);
  EXPECT_EQ(std::unique(seen.begin(), seen.end() - 1), seen.end() - 1) << "each once";
  EXPECT_FALSE(bar->buttonsView()->acceptsFirstResponder());
  EXPECT_FALSE(bar->dividerLine()->acceptsFirst());

  window->makeFirstResponder(bar->playPauseButton());
  TestEvents::pressKey(*window, readAloudSpaceKey);
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(app.model()->isReading.value()) << "Space on play/pause";
  window->makeFirstResponder(bar->playPauseButton());
  TestEvents::pressKey(*window, readAloudSpaceKey);
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(app.model()->isReading.value());
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(ReadAloudRun, SettingsOpenUnderThePlayerOverThreePagesThatAreKeptForTheNextTime)
{
  Reading app;
  app.readAloud->showReadAloud();
  ApplicationRun::advance(0.1);
  const auto playerFrame = playerWindow()->frame();
  struct Seen {
    NSRect frame;
    std::string title;
    std::vector<std::string> tabs;
    bool speedSelected = false;
    std::optional<NSPoint> defaultOrigin;
  };
  std::vector<Seen> seen;
  const auto look = [&](NSWindow& window) {
    Seen each{window.frame(), window.accessibilityTitle().value_or(""), {}, false,
              app.readAloud->currentPopup()->defaultOrigin()};
    const auto container = app.readAloud->readerPreferencesVC();
    for (const auto& tab : container->tabs())
      each.tabs.push_back(tab->button()->accessibilityLabel().value_or(tab->button()->title()));
    each.speedSelected = container->tabs().at(0)->button()->state() == NSControlStateValue::on;
    seen.push_back(each);
    window.performClose({});
  };
  ModalScripts::push(look);
  app.bar()->settingsButton()->performClick({});
  ApplicationRun::advance(0.1);
  const auto speed = app.readAloud->speedVC();
  const auto voice = app.readAloud->voiceVC();
  const auto content = app.readAloud->ContentSettingsVC();
  const auto firstContainer = app.readAloud->readerPreferencesVC();
  ModalScripts::push(look);
  app.bar()->speedButton()->performClick({});
  ApplicationRun::advance(0.1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, "Read Aloud Settings");
  EXPECT_EQ(seen[0].tabs, (std::vector<std::string>{"Speed", "Voice", "Content Settings"}));
  EXPECT_TRUE(seen[0].speedSelected);
  const auto width = firstContainer->view()->frame().width();
  EXPECT_NEAR(seen[0].frame.minX(), playerFrame.midX() - width * 0.5, 1) << "centred under the player";
  EXPECT_NEAR(seen[0].frame.minY(), playerFrame.minY() - 308, 1);
  EXPECT_NE(app.readAloud->readerPreferencesVC(), firstContainer) << "a new tab container each time";
  EXPECT_EQ(app.readAloud->speedVC(), speed);
  EXPECT_EQ(app.readAloud->voiceVC(), voice);
  EXPECT_EQ(app.readAloud->ContentSettingsVC(), content);

  app.readAloud->closeReadAloud();
  EXPECT_FALSE(app.readAloud->voiceVC()) << "the Voice page goes with read aloud";
  EXPECT_FALSE(voice->observesActivation());
  ModalScripts::push(look);
  app.readAloud->showReadAloudSettings();
  ApplicationRun::advance(0.1);
  ASSERT_EQ(seen.size(), 3u);
  ASSERT_TRUE(seen[2].defaultOrigin);
  EXPECT_EQ(seen[2].frame.origin, *seen[2].defaultOrigin) << "no player: the default place";
}

TEST(ReadAloudRun, TheSpeedPageSetsTheSpeedWhileDraggingAndFollowsItMirroredRightToLeft)
{
  Reading app;
  const auto page = app.readAloud->speedVC();
  const auto slider = page->readingSpeedSlider();
  EXPECT_EQ(slider->minValue(), 0.4);
  EXPECT_EQ(slider->maxValue(), 4.15);
  EXPECT_EQ(slider->clampMinValue(), 0.5);
  EXPECT_EQ(slider->clampMaxValue(), 4.0);
  EXPECT_EQ(slider->frameOffset(), 0);
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.0);
  EXPECT_EQ(slider->readingSpeedTooltip(), "1.0x");
  EXPECT_EQ(page->tipTextFieldHeightConstraint()->constant() >= page->tipImageView()->frame().height(), true);

  const auto window = make<NSWindow>(NSRect{100, 100, SpeedViewController::pageWidth, SpeedViewController::pageHeight});
  window->contentView()->addSubview(page->view());
  window->makeKeyAndOrderFront({});
  ApplicationRun::advance(ReadAloudSlider::enableDelay);

  // The end labels stand at the slider's ends: the last ink of "Faster" within a few points
  // of the slider's fast end, as "Slower" begins at its slow end.
  {
    const auto picture = FrameCapture::of(*page->view());
    const CGFloat height = page->view()->bounds().height();
    const auto inkColumns = [&](const NSRect& box) {
      std::pair<int, int> found{-1, -1};
      const CGColor ground = picture.pixel(int(box.minX()) - 2, int(height - box.midY()));
      for (int y = int(height - box.maxY()); y < int(height - box.minY()); ++y)
        for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
          const CGColor c = picture.pixel(x, y);
          // The page has no ground of its own: the letters are where the alpha is.
          if (std::abs(c.red - ground.red) + std::abs(c.green - ground.green) + std::abs(c.blue - ground.blue) +
                  std::abs(c.alpha - ground.alpha) >
              0.6) {
            found.first = found.first < 0 ? x : std::min(found.first, x);
            found.second = std::max(found.second, x);
          }
        }
      return found;
    };
    const NSRect track = slider->frame();
    const auto faster = inkColumns(page->fasterLabel()->frame());
    const auto slower = inkColumns(page->slowerLabel()->frame());
    ASSERT_GE(faster.second, 0) << "Faster is drawn";
    ASSERT_GE(slower.first, 0) << "Slower is drawn";
    EXPECT_LE(track.maxX() - faster.second, 8) << "Faster ends at the fast end";
    EXPECT_LE(slower.first - track.minX(), 8) << "Slower begins at the slow end";
  }
  const auto at = [&](double value) {
    const auto bounds = slider->bounds();
    const double fraction = (value - slider->minValue()) / (slider->maxValue() - slider->minValue());
    return slider->convertTo(NSPoint{bounds.origin.x + bounds.size.width * fraction, bounds.size.height / 2}, nullptr);
  };
  const auto mouse = [&](NSEventType type, double value) {
    detail::dispatchEvent(*window, NSEvent::mouseEvent(type, at(value), {}, 0, window, 1));
  };
  std::vector<CGFloat> speeds;
  const auto heard = app.model()->readingSpeed.publisher().dropFirst().sink([&](CGFloat speed) { speeds.push_back(speed); });
  mouse(NSEventType::leftMouseDown, 1.0);
  mouse(NSEventType::leftMouseDragged, 2.0);
  mouse(NSEventType::leftMouseDragged, 4.12);
  mouse(NSEventType::leftMouseUp, 4.12);
  ASSERT_GE(speeds.size(), 3u) << "the speech follows every drag step";
  EXPECT_NEAR(speeds[0], 2.0, 0.05);
  EXPECT_EQ(speeds.back(), 4.0) << "never past the fastest";
  EXPECT_EQ(slider->readingSpeedTooltip(), "4.0x");

  app.model()->readingSpeed = 1.25;
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.25) << "a speed set elsewhere moves the knob";
  EXPECT_EQ(slider->readingSpeedTooltip(), "1.2x");
  EXPECT_EQ(TTSControlViewController::speedTitle(1.25), "1.2x");

  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  app.model()->readingSpeed = 1.0;
  EXPECT_DOUBLE_EQ(slider->doubleValue(), 3.5) << "right to left the knob stands mirrored";
  EXPECT_EQ(slider->readingSpeedTooltip(), "1.0x");
  EXPECT_EQ(TTSControlViewController::speedTitle(1.0, true), "3.5x");
  EXPECT_EQ(TTSControlViewController::speedTitle(1.0, false), "1.0x");
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
  window->orderOut({});
}

TEST(ReadAloudRun, TheVoicePageGroupsVoicesUnderHeadersAndStoresThePickPerLanguage)
{
  Reading app;
  const auto page = app.readAloud->makeVoiceVC();
  const auto languages = page->languagePopup()->itemArray();
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0]->title(), "English");
  EXPECT_EQ(languages[1]->title(), "French");
  EXPECT_EQ(page->languagePopup()->indexOfSelectedItem(), 0);
  const auto titles = [&] {
    std::vector<std::string> found;
    for (const auto& item : page->voicePopup()->itemArray())
      found.push_back(item->isSeparatorItem() ? "--" : item->title() + (item->isEnabled() ? "" : " (off)"));
    return found;
  };
  const auto model = app.model();
  page->languagePopup()->selectItem(1);
  page->languageSelected(std::static_pointer_cast<NSObject>(page->languagePopup()));
  EXPECT_EQ(titles(), (std::vector<std::string>{"French (Canada) (off)", "Amélie (Enhanced)", "Chantal", "--",
                                                "French (France) (off)", "Thomas"}));
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:fr-CA-amelie") << "an enhanced voice first";

  page->voicePopup()->selectItem(5);
  page->voiceSelected(std::static_pointer_cast<NSObject>(page->voicePopup()));
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:fr-FR");
  page->voicePopup()->selectItem(0);
  page->voiceSelected(std::static_pointer_cast<NSObject>(page->voicePopup()));
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:fr-FR") << "a header picks nothing";

  FakeSpeechEngine::shared().setVoices({{"espeak-ng:de", "Anna", "de-DE", AVSpeechSynthesisVoiceQuality::defaultQuality}});
  NotificationCenter::defaultCenter().post(NSApplication::willBecomeActiveNotification);
  EXPECT_EQ(page->languagePopup()->itemArray().size(), 1u) << "lists are refreshed when the application comes back";
  page->unbind();
  FakeSpeechEngine::shared().setVoices(FakeSpeechEngine::standardVoices());
  NotificationCenter::defaultCenter().post(NSApplication::willBecomeActiveNotification);
  EXPECT_EQ(page->languagePopup()->itemArray().size(), 1u) << "not once unbound";

  page->allVoiceSettingsButton()->performClick({});
  EXPECT_EQ(page->allVoiceSettingsButton()->title(), "Open System Settings");
}

TEST(ReadAloudRun, ContentSettingsChooseTheReadingModeOfAnEpubBook)
{
  Reading app;
  const auto page = app.readAloud->ContentSettingsVC();
  ASSERT_TRUE(page->isEPUB());
  const auto on = [](const std::shared_ptr<BasicButton>& button) { return button->state() == NSControlStateValue::on; };
  EXPECT_FALSE(on(page->simplifiedButton()));
  EXPECT_TRUE(on(page->fullButton()));
  EXPECT_TRUE(page->simplifiedButton()->isEnabled());
  page->simplifiedButton()->performClick({});
  EXPECT_TRUE(app.model()->simplifiedContentFiltering.value());
  EXPECT_TRUE(on(page->simplifiedButton()));
  EXPECT_FALSE(on(page->fullButton()));
  page->simplifiedButton()->performClick({});
  EXPECT_TRUE(app.model()->simplifiedContentFiltering.value()) << "clicking the chosen mode again keeps it";
  EXPECT_TRUE(on(page->simplifiedButton()));
  app.model()->simplifiedContentFiltering = false;
  EXPECT_TRUE(on(page->fullButton())) << "a change made elsewhere moves the radios";
  page->fullButton()->performClick({});
  EXPECT_FALSE(app.model()->simplifiedContentFiltering.value());

  const CGFloat height = page->updateLayout(400);
  EXPECT_EQ(page->descriptionLabel()->frame().width(), 400 - 32);
  EXPECT_EQ(page->simplifiedDesciption()->frame().width(), 400 - 72);
  EXPECT_EQ(height, page->descriptionLabel()->frame().minY() + 32);

  page->populate(app.readerModel(), true, "https://survey.example/read-aloud?platform=mac");
  TestURLOpener::shared().reset();
  page->leaveFeedbackButton()->performClick({});
  ASSERT_EQ(TestURLOpener::shared().openedURLs().size(), 1u);
  EXPECT_EQ(TestURLOpener::shared().openedURLs()[0].absoluteString(), page->feedbackSurveyUrl());
}

TEST(ReadAloudContentSettings, AnotherKindOfBookIsInertAndABadSurveyAddressOpensNothing)
{
  const auto page = make<ContentSettingsViewController>(NSCoder{});
  page->loadViewIfNeeded();
  page->populate(nullptr, false, "https://survey.example/read-aloud?platform=mac");
  EXPECT_EQ(page->simplifiedDesciption()->stringValue(), "This setting is unavailable for this book type");
  EXPECT_FALSE(page->simplifiedButton()->isEnabled());
  EXPECT_FALSE(page->simplifiedDesciption()->isEnabled());
  EXPECT_TRUE(page->fullButton()->isEnabled());
  EXPECT_EQ(page->fullButton()->state(), NSControlStateValue::on);
  TestURLOpener::shared().reset();
  page->fullButton()->performClick({});
  page->leaveFeedbackButton()->performClick({});
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty()) << "nothing is bound for such a book";

  const auto epub = make<ContentSettingsViewController>(NSCoder{});
  epub->loadViewIfNeeded();
  epub->populate(nullptr, true, "http://exa mple/%%");
  epub->leaveFeedbackButton()->performClick({});
  epub->simplifiedButton()->performClick({});
  EXPECT_TRUE(TestURLOpener::shared().openedURLs().empty());
}

TEST(ReadAloudRun, EachOnboardingPointShowsItsWholeTextAboveGotIt)
{
  Reading app;
  const auto storyboard = make<NSStoryboard>("ReadAloud");
  const auto page = instantiateControllerOrFail<ReadAloudOnboardingViewController>(*storyboard);
  page->loadViewIfNeeded();
  const NSRect bounds = page->view()->bounds();
  // Top to bottom; the last point's text takes three lines at the page's width.
  const std::shared_ptr<BasicTextField> labels[] = {page->settingsLabel(), page->voiceLabel(), page->moveLabel()};
  EXPECT_GT(labels[2]->intrinsicContentSize().height, 2.5 * NSFont::systemFont(13)->boundingRectForFont().height());
  CGFloat above = page->descriptionLabel()->frame().minY();
  for (const auto& label : labels) {
    SCOPED_TRACE(label->stringValue());
    const NSRect frame = label->frame();
    EXPECT_GE(frame.height(), label->intrinsicContentSize().height) << "every line of the text shows";
    EXPECT_LE(frame.maxY(), above) << "below the row above";
    EXPECT_EQ(bounds.intersection(frame), frame) << "inside the page";
    above = frame.minY();
  }
  EXPECT_GE(above, page->okButton()->frame().maxY()) << "above Got It";
  const auto image = page->moveImageView()->frame();
  EXPECT_EQ(image.maxY() + 4, labels[2]->frame().maxY()) << "the picture beside its text's first line";
}

TEST(ReadAloudRun, TheOnboardingHeadingIsALevelOneHeadingAndGotItHandsTheKeysToTheMenu)
{
  Reading app;
  const auto storyboard = make<NSStoryboard>("ReadAloud");
  const auto page = instantiateControllerOrFail<ReadAloudOnboardingViewController>(*storyboard);
  page->loadViewIfNeeded();
  EXPECT_EQ(page->titleLabel()->accessibilityRole(), "heading level 1");
  EXPECT_EQ(page->titleLabel()->accessibilityLabel(), "Read Aloud just got better!");
  EXPECT_EQ(page->descriptionLabel()->stringValue(), "We’ve made some major improvements:");
  for (const auto& image : {page->settingsImageView(), page->voiceImageView(), page->moveImageView()}) {
    EXPECT_EQ(image->accessibilityRole(), "") << "the images are skipped";
    EXPECT_TRUE(image->image());
  }
  EXPECT_EQ(page->okButton()->title(), "Got It");

  const auto help = app.coordinator->helpAndOnboardingCoordinator;
  ASSERT_TRUE(help);
  page->helpAndOnboardingCoordinator = help;
  help->currentPopup = std::make_shared<PopupWindows>(PopupWindowStyle::modalNoTitleBar, page, "What's New");
  help->currentPopup->showAt({300, 300});
  const auto popupWindow = page->view()->window();
  ASSERT_TRUE(popupWindow);
  page->okButton()->performClick({});
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(popupWindow->isVisible());
  const auto menuButton = app.coordinator->bookViewController.lock()->menuButton();
  ASSERT_TRUE(menuButton->window());
  EXPECT_EQ(menuButton->window()->firstResponder(), menuButton);
}
