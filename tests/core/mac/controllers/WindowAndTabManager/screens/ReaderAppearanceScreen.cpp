// A demo book in its reader window, alone, on the display the program is given: the
// system light, dark and light again while the book follows the display, then dark with
// the book's own sepia and cyan chosen while it does not. Writes "reader-<look>.png"
// for each into the captures folder, and "reader-places.txt" with the viewer's place in
// those pictures (top-left origin, "name x y width height"). Run by the picture test
// under a virtual display.
#include "OpenReader.h"

#include "core/mac/util/BookState.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

void capture(const std::string& look)
{
  const auto window = library::reader("978-1")->view()->window();
  ASSERT_TRUE(FrameCapture::onScreen(*window).savePNG((folder / ("reader-" + look + ".png")).c_str())) << look;
}

} // namespace

TEST(ReaderAppearanceScreen, TheSystemTurnsDarkAndBackThenTheBooksOwnColours)
{
  std::filesystem::create_directories(folder);
  auto& settings = NSPlatformSettings::shared();
  settings.setSystemAppearanceIsDark(false);
  SignedIn app;
  ApplicationRun::manager()->openBooksInNewWindow = true;
  library::open(library::book("978-1", "The Book of Tides"));
  ApplicationRun::advance(1);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  const auto coordinator = reader->readerCoordinator;
  // The colours are read at the page's margin: a window no wider than the page's sheet
  // keeps that margin at the viewer's left edge.
  reader->view()->window()->setContentSize({1024, 720});
  ApplicationRun::advance(1);

  capture("light");
  settings.setSystemAppearanceIsDark(true);
  ApplicationRun::advance(1);
  capture("dark");
  settings.setSystemAppearanceIsDark(false);
  ApplicationRun::advance(1);
  capture("light-again");

  BookState("978-1").setBool(false, "followDisplayForBackgroundColor");
  settings.setSystemAppearanceIsDark(true);
  for (const auto& [mode, look] : {std::pair{2, "sepia"}, std::pair{3, "cyan"}}) {
    coordinator->ccMode.accept(mode); // as the display settings choose it
    ApplicationRun::advance(1);
    capture(look);
  }
  settings.setSystemAppearanceIsDark(false);

  const auto viewer = coordinator->lexivaneBookVC.lock()->view();
  const NSRect inWindow = viewer->convertTo(viewer->bounds(), nullptr);
  const CGFloat height = viewer->window()->contentView()->bounds().height();
  std::ofstream(folder / "reader-places.txt") << "viewer " << int(inWindow.minX()) << ' '
                                              << int(height - inWindow.maxY()) << ' ' << int(inWindow.width()) << ' '
                                              << int(inWindow.height()) << '\n';
}
