// Shows a grid of twelve small items in the library's collection view, the eighth one
// with the keyboard focus, on the desktop it is given; writes a picture of the window
// in the light and in the dark appearance into the folder named by its one argument
// ("collection-grid-light.png", "collection-grid-dark.png"). Prints where the grid,
// the focused item and a plain item lie in the pictures (top-left origin), one
// "name x y width height" line each, and exits 0. Run by the tests under a virtual
// display.
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// A grey tile; with the keyboard focus it has a frame in the brand colour.
class Tile : public JQCollectionViewItem {
public:
  void loadView() override
  {
    auto view = make<NSView>(NSRect{0, 0, 60, 60});
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(
        NSColor::colorWithSRGBRed(0x8A / 255.0, 0x8A / 255.0, 0x8A / 255.0, 1)->cgColor());
    view->layer()->setBorderWidth(0);
    setView(view);
  }
  void showFocus(bool focused) override
  {
    view()->layer()->setBorderColor(paletteBrandPrimary()->cgColor());
    view()->layer()->setBorderWidth(focused ? 4 : 0);
  }
};

class Twelve : public NSCollectionViewDataSource {
public:
  long collectionViewNumberOfItemsInSection(NSCollectionView&, long) override { return 12; }
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    return view.makeItem("Tile", at);
  }
};

constexpr CGFloat contentHeight = 240;

void printRect(const char* name, const JQCollectionView& grid, NSRect rect)
{
  const NSRect inWindow = grid.convertTo(rect, nullptr);
  std::printf("%s %d %d %d %d\n", name, int(inWindow.minX()), int(contentHeight - inWindow.maxY()),
              int(inWindow.width()), int(inWindow.height()));
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  NSApplication::startLive(argc, argv);

  auto window = make<NSWindow>(NSRect{200, 200, 420, contentHeight});
  auto grid = make<JQCollectionView>(NSRect{10, 10, 400, 220});
  auto layout = std::make_shared<NSCollectionViewFlowLayout>();
  layout->setItemSize({60, 60});
  layout->setMinimumInteritemSpacing(10);
  layout->setMinimumLineSpacing(10);
  layout->setSectionInset({10, 10, 10, 10});
  grid->setCollectionViewLayout(layout);
  grid->register_([] { return make<Tile>(); }, "Tile");
  auto source = std::make_shared<Twelve>();
  grid->setDataSource(source);
  grid->setBorderWidth(2);
  window->contentView()->addSubview(grid);
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(grid);
  grid->deselectAllItems();
  grid->selectAndScroll({IndexPath(7, 0)});

  int polls = 0;
  int exposedPolls = 0;
  std::function<void()> poll = [&] {
    ++polls;
    bool exposed = false;
    for (QWindow* handle : QGuiApplication::topLevelWindows())
      exposed = exposed || (handle->isVisible() && handle->isExposed());
    if (exposed && ++exposedPolls >= 3) {
      bool saved = true;
      for (const auto& [look, name] :
           {std::pair{NSAppearance::Name::aqua, "light"}, std::pair{NSAppearance::Name::darkAqua, "dark"}}) {
        NSApp->setAppearance(NSAppearance::named(look));
        FrameCapture::of(*window); // the layers take their colours for the appearance as they draw
        const auto picture = FrameCapture::of(*window);
        saved = picture.savePNG((folder + "/collection-grid-" + name + ".png").c_str()) && saved;
      }
      printRect("grid", *grid, grid->bounds());
      printRect("focused", *grid, grid->frameForItem(IndexPath(7, 0)));
      printRect("plain", *grid, grid->frameForItem(IndexPath(2, 0)));
      std::fflush(stdout);
      QApplication::exit(saved ? 0 : 1);
      return;
    }
    if (polls > 200) {
      std::fprintf(stderr, "the window never came on screen\n");
      QApplication::exit(1);
      return;
    }
    MainScheduler::main().schedule(0.05, poll);
  };
  MainScheduler::main().schedule(0.05, poll);
  return NSApp->run();
}
