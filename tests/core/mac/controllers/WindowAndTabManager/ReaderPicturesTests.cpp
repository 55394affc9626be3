#include "LibraryWithBooks.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace reader_pictures_tests {

namespace {

std::string capturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

// Pixels of text in a band across the middle of a capture, below `top`.
int darkPixelsAcross(const FrameCapture& capture, int top, int bottom)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < capture.width(); x += 2)
      count += capture.pixel(x, y).red < 0.4;
  return count;
}

} // namespace

TEST(ReaderPictures, AReaderAndAFigureViewerAsTabsOfTheLibraryWindowAndAReaderAlone)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto tides = library::book("978-1", "The Book of Tides");
  library::open(tides);
  ApplicationRun::advance(3);

  // The reader's panels fill its tab below the tab bar and the toolbar, the top of the
  // page included.
  const auto reader = library::reader("978-1");
  const auto split = reader->readerCoordinator->bookPanelsCoordinator->splitviewVC()->splitView();
  const auto window = reader->view()->window();
  const NSSize content = window->contentRect(window->frame()).size;
  const CGFloat toolbar = reader->topBox()->frame().height();
  EXPECT_GT(toolbar, 0);
  EXPECT_EQ(split->frame().size,
            (NSSize{content.width, content.height - NavBarViewController::barHeight - toolbar}))
      << "below the toolbar, above the navigation bar";
  const auto tab = FrameCapture::onScreen(*ApplicationRun::mainWindow());
  ASSERT_TRUE(tab.savePNG(capturePath("reader-tab.png").c_str()));
  const int contentTop = tab.height() - int(window->contentRect(window->frame()).height());
  int cutText = 0;
  for (int y = contentTop + 1; y < contentTop + 8; ++y)
    for (int x = tab.width() / 2; x < tab.width() * 3 / 4; ++x)
      cutText += tab.pixel(x, y).red < 0.4;
  EXPECT_EQ(cutText, 0) << "the page's first line is whole, under the page's top margin";

  manager->openFigureViewerInNewWindow = false;
  manager->openFigureViewer(tides, nullptr, nullptr, tides->book(), std::nullopt, "images/f1.png", "A tide table");
  ApplicationRun::advance(0);

  const auto tabs = FrameCapture::onScreen(*ApplicationRun::mainWindow());
  ASSERT_TRUE(tabs.savePNG(capturePath("reader-and-figure-tabs.png").c_str()));
  const int height = tabs.height();
  EXPECT_GT(darkPixelsAcross(tabs, 0, 60), 40) << "the tab bar with three titles on top";
  const auto pane = tabs.pixel(20, height - 20);
  EXPECT_GT(pane.red + pane.green + pane.blue, 2.9) << "the figure viewer's white description pane, in front";
  EXPECT_GT(darkPixelsAcross(tabs, height / 2 - 60, height / 2 + 20), 20)
      << "the missing-image picture in the middle (the book has no such image)";

  manager->openBooksInNewWindow = true;
  library::open(library::book("978-2", "Annals of the Harbour"));
  ApplicationRun::advance(0);
  const auto alone = FrameCapture::onScreen(*library::reader("978-2")->view()->window());
  ASSERT_TRUE(alone.savePNG(capturePath("reader-alone.png").c_str()));
  const auto page = alone.pixel(alone.width() - 40, alone.height() - 10);
  EXPECT_GT(page.red + page.green + page.blue, 2.9) << "the viewer's white page on the right";
  EXPECT_GT(darkPixelsAcross(alone, alone.height() / 2 - 60, alone.height() / 2 + 40), 40)
      << "the book's text in the viewer";
  manager.reset();
  run.harness.quit();
}

// The contents on the left and the workbook on the right take the system's appearance;
// the blurred overlay darkens the whole reader.
TEST(ReaderPictures, TheContentsTheWorkbookAndTheOverlayInTheLightAndTheDark)
{
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    library::Run run;
    run.launch();
    library::start(run);
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    library::open(library::book("978-1", "The Book of Tides"));
    ApplicationRun::advance(1);
    const auto reader = library::reader("978-1");
    const auto panels = reader->readerCoordinator->bookPanelsCoordinator;
    panels->toggleTOCPanel(true, false);
    panels->toggleWorkbookPanel();
    ApplicationRun::advance(3);
    const auto window = reader->view()->window();
    const auto shot = FrameCapture::onScreen(*window);
    ASSERT_TRUE(shot.savePNG(capturePath(dark ? "reader-panels-dark.png" : "reader-panels-light.png").c_str()));
    const int bottom = shot.height() - 30;
    for (const int x : {20, shot.width() - 20}) {
      const auto background = shot.pixel(x, bottom);
      const double light = (background.red + background.green + background.blue) / 3;
      if (dark)
        EXPECT_LT(light, 0.35) << "x " << x;
      else
        EXPECT_GT(light, 0.85) << "x " << x;
    }

    // The blurred overlay darkens the whole reader.
    reader->readerCoordinator->showOverlay(true);
    ApplicationRun::advance(1);
    const auto covered = FrameCapture::onScreen(*window);
    ASSERT_TRUE(covered.savePNG(capturePath(dark ? "reader-overlay-dark.png" : "reader-overlay-light.png").c_str()));
    for (const int x : {20, covered.width() / 2, covered.width() - 20}) {
      const auto seen = covered.pixel(x, covered.height() / 2);
      EXPECT_LT((seen.red + seen.green + seen.blue) / 3, 0.25) << "x " << x;
    }
    reader->readerCoordinator->hideOverlay();
    run.harness.quit();
  }
  NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
}

}  // namespace reader_pictures_tests
