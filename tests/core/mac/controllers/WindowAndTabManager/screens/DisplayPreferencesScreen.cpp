// The "Reader Preferences" popup on its Display tab, light and dark: a demo book with
// Sepia chosen, and the page options of a PDF. Writes "display-<what>-<look>.png" into
// the captures folder, and "display-places.txt" with the places the picture test checks
// (top-left origin, "name x y width height"), in each window's own picture. Run by the
// picture test under a virtual display.
#include "OpenReader.h"

#include "core/mac/controllers/Reader/ContentControlsViewController.h"
#include "core/mac/controllers/Reader/ReaderOptionsViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/controls/NSSlider.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

#include "../Reader/Preferences/DisplayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void capture(NSWindow& window, const std::string& name)
{
  ASSERT_TRUE(FrameCapture::onScreen(window).savePNG((folder / ("display-" + name + ".png")).c_str())) << name;
}

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

} // namespace

TEST(DisplayPreferencesScreen, DisplayWithSepiaLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  std::ofstream places(folder / "display-places.txt");
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    settings.setSystemAppearanceIsDark(false);
    OpenReader app;
    settings.setSystemAppearanceIsDark(dark);
    ApplicationRun::advance(0.5);
    const auto preferences = app.coordinator->preferencesCoordinator;
    ModalScripts::push([&](NSWindow& window) {
      const auto panel = preferences->contentControlsVC();
      panel->modeSepiaButton()->firePressed();
      ApplicationRun::advance(0.3);
      capture(window, "sepia-" + look);
      if (!dark)
        places << place("sepia", *panel->modeSepiaButton()) << place("light", *panel->modeDefaultButton());
      window.performClose({});
    });
    preferences->showReaderPreferences(ReaderPreferencesTab::display);
    ApplicationRun::advance(0.2);
  }
  settings.setSystemAppearanceIsDark(false);
}

TEST(DisplayPreferencesScreen, ThePageOptionsOfAPdfLightAndDark)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  std::ofstream places(folder / "display-pdf-places.txt");
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    settings.setSystemAppearanceIsDark(dark);
    DisplayFixture app(BookKind::pdf);
    const auto& panel = app.preferences->readerOptionsVC();
    panel->updateForContentKind();
    auto popup = make<PopupWindows>(PopupWindowStyle::nonModal, panel, std::string("Reader Preferences"));
    popup->show();
    DisplayFixture::advance(0.5);
    ASSERT_TRUE(popup->windowController());
    const auto window = popup->windowController()->window();
    capture(*window, "pdf-" + look);
    if (!dark)
      places << place("note", *panel->notAvailableView()) << place("zoom", *panel->zoomButton())
             << place("zoom-slider", *panel->pageZoomSlider()) << place("zoom-min", *panel->minLabel())
             << place("zoom-max", *panel->maxLabel());
    popup->close();
    DisplayFixture::advance(0.2);
  }
  settings.setSystemAppearanceIsDark(false);
}
