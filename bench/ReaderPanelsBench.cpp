// The reader's split view under a live resize and during a panel slide, each beside a
// plain split view of three panes doing the same steps.

#include "Baseline.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/ShowPanelViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSSplitView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int resizeSteps = 200;
constexpr int slideSteps = 18; // 0.3 s at 60 steps a second
constexpr CGFloat wide = 1600;
constexpr CGFloat height = 900;

class Contents : public ShowPanelViewController {
public:
  Contents() : ShowPanelViewController(NSCoder{}) {}
  void loadView() override { setView(make<BasicView>(NSRect{0, 0, 300, 600})); }
  void panelShown(bool) override {}
};

class Panel : public NSViewController {
public:
  Panel() : NSViewController(NSCoder{}) {}
  void loadView() override { setView(make<BasicView>(NSRect{0, 0, 300, 600})); }
};

// The host in a window with the index panel open and the margin expanded beside it.
struct Reader {
  Reader()
  {
    host = make<SplitviewViewController>(NSCoder{});
    host->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{0, 0, wide, height});
    host->view()->setFrame({0, 0, wide, height});
    window->setContentView(host->view());
    host->configure(nullptr, nullptr, nullptr, NSColor::black(), NSColor::white(), wide, height);
    margin = make<GutterViewController>(NSCoder{});
    margin->attachToSplitView(host);
    split()->setIndexPanel(contents, "Contents", true);
    split()->showGutter(false);
    VirtualScheduler::current().advance(1);
  }
  std::shared_ptr<BasicSplitView> split() const { return host->splitView(); }

  std::shared_ptr<SplitviewViewController> host;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<GutterViewController> margin;
  std::shared_ptr<Contents> contents = std::make_shared<Contents>();
};

// Three plain panes of the same widths.
struct PlainSplit {
  PlainSplit()
  {
    window = make<NSWindow>(NSRect{0, 0, wide, height});
    split = make<NSSplitView>(NSRect{0, 0, wide, height});
    split->setVertical(true);
    split->setDividerStyle(NSSplitViewDividerStyle::thin);
    for (CGFloat width : {434.0, wide - 868 - 2, 434.0})
      split->addSubview(make<NSView>(NSRect{0, 0, width, height}));
    split->adjustSubviews();
    window->contentView()->addSubview(split);
  }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSSplitView> split;
};

CGFloat widthAt(int step) { return wide - 2 * (step % resizeSteps); }

void BM_LiveResizeStep(benchmark::State& state)
{
  Reader reader;
  auto split = reader.split();
  int step = 0;
  for (auto _ : state)
    split->setFrameSize({widthAt(step++), height});
  PlainSplit plain;
  int plainStep = 0;
  runBaseline(state, [&] { plain.split->setFrameSize({widthAt(plainStep++), height}); });
}
BENCHMARK(BM_LiveResizeStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One step of a details panel sliding open or closed over the expanded margin.
void BM_PanelSlideStep(benchmark::State& state)
{
  Reader reader;
  auto split = reader.split();
  auto search = std::make_shared<Panel>();
  int step = 0;
  bool open = false;
  for (auto _ : state) {
    if (step % slideSteps == 0) {
      state.PauseTiming();
      VirtualScheduler::current().advance(0.1);
      open = !open;
      split->showInDetailsPanel(open ? std::shared_ptr<NSViewController>(search) : nullptr, "Search", true);
      state.ResumeTiming();
    }
    VirtualScheduler::current().advance(1.0 / 60);
    ++step;
  }
  PlainSplit plain;
  int plainStep = 0;
  bool plainOpen = false;
  runBaseline(state, [&] {
    if (plainStep % slideSteps == 0) {
      VirtualScheduler::current().advance(0.1);
      plainOpen = !plainOpen;
      NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
        context.setDuration(0.3);
        plain.split->animator().setPosition(plainOpen ? wide - 434 - 1 : wide - 85 - 1, 1);
      });
    }
    VirtualScheduler::current().advance(1.0 / 60);
    ++plainStep;
  });
}
BENCHMARK(BM_PanelSlideStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
