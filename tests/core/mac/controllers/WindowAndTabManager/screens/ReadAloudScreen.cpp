// The read-aloud player with and without its recenter row, the settings window on its
// Speed, Voice and Content Settings pages, and the what's-new page, light and dark.
// Writes "readaloud-<what>-<look>.png" into the captures folder and
// "readaloud-places.txt" with the places the picture test checks (top-left origin,
// "name x y width height", in each window's own picture). Run by the picture test
// under a virtual display.
#include "OpenReader.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReadAloud/SpeedViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/TTSControlViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void capture(NSWindow& window, const std::string& name)
{
  ASSERT_TRUE(FrameCapture::onScreen(window).savePNG((folder / ("readaloud-" + name + ".png")).c_str())) << name;
}

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

std::shared_ptr<NSWindow> playerWindow()
{
  const auto popup = ReadAloudCoordinator::ttsPopupWindow;
  return popup && popup->windowController() ? popup->windowController()->window() : nullptr;
}

} // namespace

TEST(ReadAloudScreen, PlayerSettingsAndWhatsNewLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  std::ofstream places(folder / "readaloud-places.txt");
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    settings.setSystemAppearanceIsDark(false);
    OpenReader app;
    settings.setSystemAppearanceIsDark(dark);
    ApplicationRun::advance(0.5);
    const auto readAloud = app.coordinator->readAloudCoordinator;
    readAloud->showReadAloud();
    ApplicationRun::advance(0.5);
    const auto bar = readAloud->ttsControlVC();
    ASSERT_TRUE(bar && playerWindow());
    capture(*playerWindow(), "player-" + look);
    if (!dark)
      places << place("player-bar", *bar->theView()) << place("player-play", *bar->playPauseButton());

    bar->playPauseButton()->performClick({});
    ApplicationRun::advance(0.5);
    readAloud->partners().readerViewModel.lock()->readAloudViewModel()->speechController()->setAutomaticallyScroll(false);
    ApplicationRun::advance(1.5);
    capture(*playerWindow(), "player-recenter-" + look);
    if (!dark)
      places << place("recenter-strip", *bar->buttonsView()) << place("recenter-bar", *bar->theView());
    bar->playPauseButton()->performClick({});
    ApplicationRun::advance(0.5);

    ModalScripts::push([&](NSWindow& window) {
      const auto container = readAloud->readerPreferencesVC();
      ApplicationRun::advance(2.5);
      capture(window, "speed-" + look);
      if (!dark)
        places << place("speed-slider", *readAloud->speedVC()->readingSpeedSlider());
      container->handleButtonClick(1);
      ApplicationRun::advance(0.3);
      capture(window, "voice-" + look);
      if (!dark)
        places << place("voice-popup", *readAloud->voiceVC()->voicePopup());
      container->handleButtonClick(2);
      ApplicationRun::advance(0.3);
      capture(window, "content-" + look);
      window.performClose({});
    });
    bar->settingsButton()->performClick({});
    ApplicationRun::advance(0.3);

    const auto storyboard = make<NSStoryboard>("ReadAloud");
    const auto page = instantiateControllerOrFail<ReadAloudOnboardingViewController>(*storyboard);
    page->loadViewIfNeeded();
    auto popup = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, page, std::string("What's New"));
    popup->showAt({300, 200});
    ApplicationRun::advance(0.5);
    capture(*page->view()->window(), "whatsnew-" + look);
    if (!dark)
      places << place("whatsnew-ok", *page->okButton()) << place("whatsnew-page", *page->theView());
    popup->close();
    readAloud->closeReadAloud();
    ApplicationRun::advance(0.3);
  }
  settings.setSystemAppearanceIsDark(false);
}
