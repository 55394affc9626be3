#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/Book/PopupPanelViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/AnyCancellable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class Panel : public NSViewController {
public:
  Panel() : NSViewController(NSCoder{}) {}
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 120, 80})); }
};
using PanelPtr = std::shared_ptr<NSViewController>;

template <class Controller>
std::shared_ptr<Controller> instantiate(const char* identifier)
{
  registerReaderPanelScenes();
  auto storyboard = std::make_shared<NSStoryboard>("Common");
  auto controller = std::dynamic_pointer_cast<Controller>(storyboard->instantiateController(identifier));
  controller->loadViewIfNeeded();
  return controller;
}

// A pane stack 300 x 200 in a window, with panels A to D and a record of what it
// published.
struct PaneStack {
  PaneStack()
  {
    stack = instantiate<PanelViewController2>("PanelViewController2");
    window = make<NSWindow>(NSRect{0, 0, 300, 200});
    stack->view()->setFrame({0, 0, 300, 200});
    window->setContentView(stack->view());
    for (const char* name : {"A", "B", "C", "D"})
      panels[name] = make<Panel>();
    subscription = stack->panelPopped.publisher().sink([this](long depth) { published.push_back(depth); });
  }
  std::vector<std::string> names() const
  {
    std::vector<std::string> out;
    for (const auto& item : stack->panelStack->items)
      out.push_back(nameOf(item));
    return out;
  }
  std::string nameOf(const PanelPtr& panel) const
  {
    for (const auto& [name, p] : panels)
      if (p == panel)
        return name;
    return "?";
  }
  std::vector<std::string> shownViews() const
  {
    std::vector<std::string> out;
    for (const auto& view : stack->view()->subviews())
      for (const auto& [name, p] : panels)
        if (p->isViewLoaded() && p->view() == view)
          out.push_back(name);
    return out;
  }
  std::vector<std::string> childNames() const
  {
    std::vector<std::string> out;
    for (const auto& child : stack->children())
      out.push_back(nameOf(child));
    return out;
  }

  std::shared_ptr<PanelViewController2> stack;
  std::shared_ptr<NSWindow> window;
  std::map<std::string, PanelPtr> panels;
  std::vector<long> published;
  AnyCancellable subscription;
};

using Names = std::vector<std::string>;

struct Sequence {
  const char* name;
  std::function<void(PaneStack&)> run;
  Names stack;
  Names views;   // once every slide has ended, bottom first
  Names children;
  std::vector<long> published; // after the 0 a new subscriber gets at once
};

} // namespace

TEST(PanelStacks, SequencesLeaveTheStackViewsChildrenAndPublishedDepths)
{
  auto push = [](const char* n, bool animated) {
    return [=](PaneStack& s) { s.stack->pushPanel(s.panels[n], animated); };
  };
  auto then = [](std::function<void(PaneStack&)> a, std::function<void(PaneStack&)> b) {
    return [=](PaneStack& s) {
      a(s);
      b(s);
    };
  };
  auto pop = [](PaneStack& s) { s.stack->popPanel(true); };
  auto popToRoot = [](PaneStack& s) { s.stack->popToRoot(); };
  auto setRoot = [](const char* n) { return [=](PaneStack& s) { s.stack->setRootPanel(s.panels[n]); }; };

  const std::vector<Sequence> sequences = {
      {"push on empty", push("A", true), {"A"}, {"A"}, {"A"}, {}},
      {"push B animated", then(push("A", false), push("B", true)), {"A", "B"}, {"B"}, {"B"}, {}},
      {"push the top again", then(push("A", false), then(push("B", false), push("B", true))), {"A", "B"}, {"B"},
       {"B"}, {}},
      {"pop [A, B]", then(push("A", false), then(push("B", false), pop)), {"A"}, {"A"}, {"A"}, {2}},
      {"second pop refused", then(push("A", false), then(push("B", false), then(pop, pop))), {"A"}, {"A"}, {"A"},
       {2}},
      {"pop a single panel", then(push("A", false), pop), {"A"}, {"A"}, {"A"}, {}},
      {"popToRoot [A, B, C]",
       then(push("A", false), then(push("B", false), then(push("C", false), popToRoot))), {"A"}, {"A"}, {"A"},
       {3, 2}},
      {"setRootPanel D on [A, B]", then(push("A", false), then(push("B", false), setRoot("D"))), {"A", "D"},
       {"A", "D"}, {"A", "D"}, {2}},
      {"setRootPanel then pop", then(push("A", false), then(push("B", false), then(setRoot("D"), pop))), {"A"},
       {"A"}, {"A"}, {2, 2}},
      // A pop before the push's slide has ended brings the covered panel back; the
      // push's completion must not take it away again.
      {"push then pop within the slide", then(push("A", false), then(push("B", true), pop)), {"A"}, {"A"}, {"A"},
       {2}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    PaneStack s;
    ASSERT_EQ(s.published, std::vector<long>{0}) << "a subscriber gets the current value at once";
    s.published.clear();
    sequence.run(s);
    VirtualScheduler::current().advance(0.6);
    EXPECT_EQ(s.names(), sequence.stack);
    EXPECT_EQ(s.shownViews(), sequence.views);
    EXPECT_EQ(s.childNames(), sequence.children);
    EXPECT_EQ(s.published, sequence.published);
    if (!sequence.stack.empty()) {
      EXPECT_EQ(s.nameOf(s.stack->topPanel()), sequence.stack.back());
    }
  }
}

TEST(PanelStacks, APushSlidesTheNewPanelInFromTheRightOverHalfASecond)
{
  PaneStack s;
  EXPECT_EQ(s.stack->topPanel(), nullptr);
  s.stack->pushPanel(s.panels["A"], true);
  EXPECT_EQ(s.panels["A"]->view()->frame().origin, (NSPoint{0, 0})) << "the first panel shows at once";
  s.stack->pushPanel(s.panels["B"]);

  EXPECT_EQ(s.shownViews(), (Names{"A", "B"})) << "B above A while it slides";
  VirtualScheduler::current().advance(0.25);
  const CGFloat bX = s.panels["B"]->view()->frame().minX();
  const CGFloat aX = s.panels["A"]->view()->frame().minX();
  EXPECT_GT(bX, 0);
  EXPECT_LT(bX, 300);
  EXPECT_LT(aX, 0);
  EXPECT_GT(aX, -300);
  EXPECT_EQ(s.childNames(), (Names{"A", "B"})) << "both stay children while the slide runs";

  VirtualScheduler::current().advance(0.3);
  EXPECT_EQ(s.panels["B"]->view()->frame(), (NSRect{0, 0, 300, 200})) << "tied to the stack's size";
  EXPECT_EQ(s.shownViews(), Names{"B"});
  EXPECT_EQ(s.childNames(), Names{"B"});
  EXPECT_TRUE(s.window->autorecalculatesKeyViewLoop());
}

TEST(PanelStacks, APopPublishesAtOnceAndSlidesTheRevealedPanelInFromTheLeft)
{
  PaneStack s;
  s.stack->pushPanel(s.panels["A"], false);
  s.stack->pushPanel(s.panels["B"], false);
  s.published.clear();
  EXPECT_TRUE(s.stack->popPanel(true));
  EXPECT_EQ(s.published, std::vector<long>{2}) << "published before the slide ends";
  EXPECT_EQ(s.shownViews(), (Names{"A", "B"})) << "A beneath B";
  VirtualScheduler::current().advance(0.25);
  EXPECT_LT(s.panels["A"]->view()->frame().minX(), 0);
  EXPECT_GT(s.panels["B"]->view()->frame().minX(), 0);
  VirtualScheduler::current().advance(0.3);
  EXPECT_EQ(s.panels["A"]->view()->frame().origin, (NSPoint{0, 0}));
  EXPECT_EQ(s.shownViews(), Names{"A"});
}

TEST(PanelStacks, ThePopupSizesToItsContentAndKeepsItsPanelsOwnSize)
{
  auto popup = instantiate<PopupPanelViewController>("PopupPanelViewController");
  popup->resizeToContent(250, 90);
  EXPECT_EQ(popup->contentView()->frame().size, (NSSize{250, 90}));
  EXPECT_EQ(popup->contentViewWidthConstraint()->constant(), 250);
  EXPECT_EQ(popup->contentViewHeightConstraint()->constant(), 90);
  EXPECT_EQ(popup->view()->frame().size, (NSSize{260, 100}));

  auto a = make<Panel>();
  auto b = make<Panel>();
  popup->setRootPanel(a);
  popup->pushPanel(b, true);
  EXPECT_EQ(b->view()->frame(), (NSRect{260, 0, 120, 80})) << "starts right of the popup, its own size";
  VirtualScheduler::current().advance(0.6);
  EXPECT_EQ(b->view()->frame(), (NSRect{0, 0, 120, 80}));
  ASSERT_EQ(popup->contentView()->subviews().size(), 1u);

  EXPECT_TRUE(popup->popPanel(true));
  EXPECT_EQ(a->view()->frame().origin, (NSPoint{-120, 0})) << "starts its own width to the left";
  VirtualScheduler::current().advance(0.6);
  EXPECT_EQ(a->view()->frame().origin, (NSPoint{0, 0}));
  EXPECT_EQ(b->view()->superview(), nullptr);
}
