// Shows the figures feature on the desktop it is given: a figure viewer in a window of
// its own at 1.0 with a vector figure, the same zoomed in, the figure menu's first and
// deck panels, and figure chooser tiles (one focused, one chosen); writes a picture of
// each in the light and in the dark appearance into the folder named by its one
// argument ("viewer-light.png", "menu-decks-dark.png", ...). Prints where the parts
// the tests look at lie in the pictures (top-left origin), one "name x y width height"
// line each, and exits 0. Run by the tests under a virtual display.
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerScenes.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/coordinators/Reader/FigureContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/FlashcardsCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/images/DragSourceImageView.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/appkit/views/NSPopover.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureDescriptionViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"
#include "support/PngOf.h"
#include "support/lexivane/FakeFigures.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

void printRect(const char* name, const NSView& view, NSRect rect)
{
  const NSRect inWindow = view.convertTo(rect, nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  std::printf("%s %d %d %d %d\n", name, int(inWindow.minX()), int(height - inWindow.maxY()), int(inWindow.width()),
              int(inWindow.height()));
}

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

// A red square on white, drawn from its markup.
const char* const redSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300">)"
                              R"(<rect width="400" height="300" fill="white"/>)"
                              R"(<rect x="100" y="75" width="200" height="150" fill="#FF0000"/></svg>)";

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  NSApplication::startLive(argc, argv);
  registerUIKitScenes();
  registerReaderPanelScenes();
  registerFigureViewerScenes();

  auto book = std::make_shared<FakeFigureBook>("The Book of Tides");
  auto collection = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Figure 1. Shore zones", "The zones a falling tide uncovers, from the splash zone down.", "", figureAt(3, 0),
       "images/zones.svg"},
      {"Figure 2. Tide heights", "", "", figureAt(4, 0), "images/heights.png"}});
  const auto vector = std::make_shared<JQImage>(true, Data(), bytes(redSquare), 400, 300);
  const auto png = pngOf(300, 200, Qt::darkCyan);
  const auto raster = std::make_shared<JQImage>(false, Data(png.begin(), png.end()), Data(), 300, 200);
  collection->images = {{0, vector}, {1, raster}};
  collection->thumbnails = {{0, vector}, {1, raster}};
  book->figures = collection;
  book->imagesByPath = {{"images/zones.svg", vector}, {"images/heights.png", raster}};
  auto model = std::make_shared<BookViewModel>(book);

  auto viewer = make<FigureViewerViewController>(NSCoder{});
  auto viewerWindow = make<NSWindow>(NSRect{20, 20, 700, 560}, NSWindowStyleMask::titled |
                                                                   NSWindowStyleMask::fullSizeContentView);
  viewerWindow->setTitlebarAppearsTransparent(true);
  viewerWindow->setContentViewController(viewer);
  viewer->configure(nullptr, model, nullptr, nullptr, book, collection->figures[0].location,
                    collection->figures[0].imagePath, "");

  // The figure menu over a page of its own.
  auto page = make<NSWindow>(NSRect{20, 20, 600, 500});
  auto pageView = make<NSView>(NSRect{0, 0, 600, 500});
  page->setContentView(pageView);
  auto flashcards = std::make_shared<FlashcardsCoordinator>(FlashcardsCoordinator::Partners{});
  auto menu = std::make_shared<FigureContextMenuCoordinator>(false, flashcards, true);
  menu->didMake();
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> decks;
  for (const char* title : {"Tides", "Shore life", "Moon", "Waves", "Currents"}) {
    JQFlashcardDeckRecord record;
    record.title = title;
    decks.push_back(FlashcardDeckViewModel::make(nullptr, record, {}, nullptr));
  }

  // Two tiles: the first focused, the second chosen.
  auto tilesWindow = make<NSWindow>(NSRect{20, 20, 220, 124});
  std::vector<std::shared_ptr<FigureChooserCollectionViewItem>> tiles;
  for (int i = 0; i < 2; ++i) {
    auto tile = make<FigureChooserCollectionViewItem>();
    tile->loadViewIfNeeded();
    tile->view()->setFrameOrigin({20 + i * 100.0, 20});
    tilesWindow->contentView()->addSubview(tile->view());
    tile->configure(std::make_shared<FigureViewModel>(collection, JQFigureToken{i}), IndexPath(std::size_t(i), 0),
                    [](const IndexPath&) {});
    tiles.push_back(tile);
  }
  tiles[0]->showFocus(true);
  tiles[1]->setFigureSelected(true);

  std::shared_ptr<NSWindow> menuWindow;
  bool saved = true;
  const auto capture = [&](const std::shared_ptr<NSWindow>& window, const std::string& name) {
    for (const char* appearance : {"light", "dark"}) {
      NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                 : NSAppearance::Name::aqua));
      FrameCapture::of(*window);
      saved = FrameCapture::of(*window).savePNG((folder + "/" + name + "-" + appearance + ".png").c_str()) && saved;
    }
  };
  std::vector<std::function<void()>> steps{
      [&] { viewerWindow->makeKeyAndOrderFront({}); },
      [] {},
      [&] { capture(viewerWindow, "viewer"); },
      [&] {
        if (!viewer->currentPopup())
          return;
        for (const char* appearance : {"light", "dark"}) {
          NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                     : NSAppearance::Name::aqua));
          auto& popover = *viewer->currentPopup()->popover();
          FrameCapture::of(popover);
          saved = FrameCapture::of(popover).savePNG((folder + "/help-" + appearance + ".png").c_str()) && saved;
        }
      },
      [&] {
        for (int i = 0; i < 4; ++i)
          viewer->figureViewVC()->zoomIn();
      },
      [&] { capture(viewerWindow, "viewer-zoomed"); },
      [&] {
        viewerWindow->orderOut({});
        page->makeKeyAndOrderFront({});
      },
      [&] {
        const NSRect screen = page->convertToScreen(pageView->convertTo(NSRect{200, 300, 120, 80}, nullptr));
        const NSRect inWindow = page->convertFromScreen(screen);
        menu->presentMenu(std::make_shared<JQPopupMenuLocation>(pageView, pageView->convertFrom(inWindow, nullptr)),
                          decks);
        menuWindow = menu->currentPopup()->windowController()->window();
      },
      [] {},
      [&] { capture(menuWindow, "menu"); },
      [&] { menu->showDeckMenu(); },
      [] {},
      [] {},
      [] {},
      [&] { capture(menuWindow, "menu-decks"); },
      [&] {
        menu->currentPopup()->close();
        page->orderOut({});
        tilesWindow->makeKeyAndOrderFront({});
      },
      [] {},
      [&] { capture(tilesWindow, "tiles"); },
      [&] {
        printRect("zoom-in", *viewer->zoomLargerButton(), viewer->zoomLargerButton()->bounds());
        printRect("zoom-out", *viewer->zoomSmallerButton(), viewer->zoomSmallerButton()->bounds());
        const auto image = viewer->figureViewVC()->imageView();
        printRect("figure", *image, image->bounds());
        const auto title = viewer->figureDescriptionVC()->figureTitle();
        printRect("pane-title", *title, title->bounds());
        std::printf("title-text %s hidden %d\n", title->stringValue().c_str(), int(title->isHidden()));
        printRect("tile-focus", *tiles[0]->focusView(), tiles[0]->focusView()->bounds());
        printRect("tile-inner", *tiles[0]->innerView(), tiles[0]->innerView()->bounds());
      },
  };

  std::size_t next = 0;
  int polls = 0;
  int exposedPolls = 0;
  std::function<void()> poll = [&] {
    ++polls;
    bool exposed = false;
    for (QWindow* handle : QGuiApplication::topLevelWindows())
      exposed = exposed || (handle->isVisible() && handle->isExposed());
    if ((exposed || next > 0) && ++exposedPolls >= 3) {
      if (next == steps.size()) {
        QApplication::exit(saved ? 0 : 1);
        return;
      }
      steps[next++]();
      MainScheduler::main().schedule(0.2, poll);
      return;
    }
    if (polls > 400) {
      std::fprintf(stderr, "the window never came on screen\n");
      QApplication::exit(1);
      return;
    }
    MainScheduler::main().schedule(0.05, poll);
  };
  viewerWindow->makeKeyAndOrderFront({});
  MainScheduler::main().schedule(0.05, poll);
  const int code = NSApp->run();
  std::fflush(stdout);
  std::_Exit(code);
}
