#include "KitTestSupport.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace view_controller_tests {

namespace {

// Writes down its loading, appearance and layout calls as "<name> <call>".
class Recorder : public NSViewController {
public:
  Recorder(std::string name, std::vector<std::string>& log, NSSize size = {200, 100})
      : name_(std::move(name)), log_(log), size_(size)
  {
  }
  void loadView() override
  {
    note("loadView");
    setView(make<NSView>(NSRect{NSZeroPoint, size_}));
  }
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear() override { note("willAppear"); }
  void viewDidAppear() override { note("didAppear"); }
  void viewWillDisappear() override { note("willDisappear"); }
  void viewDidDisappear() override { note("didDisappear"); }
  void viewWillLayout() override { note("willLayout"); }
  void viewDidLayout() override { note("didLayout"); }
  void keyDown(const NSEvent&) override { note("keyDown"); }

private:
  void note(const char* call) { log_.push_back(name_ + " " + call); }
  std::string name_;
  std::vector<std::string>& log_;
  NSSize size_;
};

TEST(ViewController, LoadsItsViewOnceAndReloadsItInPlace)
{
  std::vector<std::string> log;
  auto controller = make<Recorder>("c", log);
  EXPECT_FALSE(controller->isViewLoaded());
  auto view = controller->view();
  EXPECT_EQ(controller->view(), view);
  EXPECT_EQ(log, (std::vector<std::string>{"c loadView", "c viewDidLoad"}));

  auto host = make<NSView>(NSRect{0, 0, 400, 300});
  auto before = make<NSView>(NSRect{});
  auto after = make<NSView>(NSRect{});
  host->addSubview(before);
  host->addSubview(view);
  host->addSubview(after);
  view->setFrame({10, 20, 200, 100});
  log.clear();
  controller->reloadView();
  auto fresh = controller->view();
  EXPECT_NE(fresh, view);
  EXPECT_EQ(log, (std::vector<std::string>{"c loadView", "c viewDidLoad"}));
  EXPECT_EQ(host->subviews(), (std::vector<std::shared_ptr<NSView>>{before, fresh, after}));
  EXPECT_EQ(fresh->frame(), (NSRect{10, 20, 200, 100}));
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(view->nextResponder(), nullptr) << "the old view no longer leads to the controller";

  // A controller without a view of its own gets an empty one.
  auto plain = make<NSViewController>();
  EXPECT_NE(plain->view(), nullptr);
}

TEST(ViewController, ChildrenHaveOneParent)
{
  auto a = make<NSViewController>();
  auto b = make<NSViewController>();
  auto x = make<NSViewController>();
  auto y = make<NSViewController>();
  a->addChild(x);
  a->insertChild(y, 0);
  EXPECT_EQ(a->children(), (std::vector<std::shared_ptr<NSViewController>>{y, x}));
  b->addChild(x);
  EXPECT_EQ(a->children(), (std::vector<std::shared_ptr<NSViewController>>{y}));
  EXPECT_EQ(x->parent(), b);
  y->removeFromParent();
  EXPECT_TRUE(a->childViewControllers().empty());
  EXPECT_EQ(y->parent(), nullptr);
}

TEST(ViewController, FollowsItsViewInTheResponderChain)
{
  std::vector<std::string> log;
  auto window = makeTestWindow();
  auto controller = make<Recorder>("c", log);
  auto outer = make<NSView>(NSRect{0, 0, 300, 300});
  window->contentView()->addSubview(outer);
  outer->addSubview(controller->view());
  auto field = make<FocusView>(NSRect{0, 0, 50, 20});
  controller->view()->addSubview(field);

  EXPECT_EQ(controller->view()->nextResponder(), controller);
  EXPECT_EQ(controller->nextResponder(), outer);
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(field);
  window->layoutIfNeeded();
  log.clear();
  TestEvents::pressKey(*window, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"c keyDown"})) << "an unhandled key reaches the controller";

  int opened = 0;
  controller->addAction("openRecentBook:", [&](const std::any&) { ++opened; });
  EXPECT_TRUE(NSApp->sendAction("openRecentBook:", nullptr, {}));
  EXPECT_EQ(opened, 1);
}

TEST(ViewController, AppearanceFollowsWindowsOnScreenParentsFirst)
{
  std::vector<std::string> log;
  auto parent = make<Recorder>("parent", log, NSSize{300, 200});
  auto child = make<Recorder>("child", log);
  parent->addChild(child);
  parent->view()->addSubview(child->view());
  auto window = make<NSWindow>(parent);
  EXPECT_EQ(window->contentView(), parent->view());
  EXPECT_EQ(window->frame().size, (NSSize{300, 200})) << "the window takes the controller's view size";
  log.clear();

  window->makeKeyAndOrderFront({});
  window->orderFront({});
  EXPECT_EQ(log, (std::vector<std::string>{"parent willAppear", "child willAppear", "parent didAppear",
                                           "child didAppear"}));

  log.clear();
  child->view()->removeFromSuperview();
  parent->view()->addSubview(child->view());
  EXPECT_EQ(log, (std::vector<std::string>{"child willDisappear", "child didDisappear", "child willAppear",
                                           "child didAppear"}));

  log.clear();
  window->orderOut({});
  EXPECT_EQ(log, (std::vector<std::string>{"parent willDisappear", "child willDisappear", "parent didDisappear",
                                           "child didDisappear"}));

  // Views entering a window off screen hear nothing until it is ordered in.
  log.clear();
  auto late = make<Recorder>("late", log);
  late->view();
  log.clear();
  window->contentView()->addSubview(late->view());
  EXPECT_TRUE(log.empty());
  window->close();
  EXPECT_TRUE(log.empty());
}

TEST(ViewController, LayoutCallbacksSurroundTheLayoutOfItsView)
{
  std::vector<std::string> log;
  class Laid : public NSView {
  public:
    Laid(NSRect frame, std::vector<std::string>& log) : NSView(frame), log_(log) {}
    void layout() override { log_.push_back("view layout"); }

  private:
    std::vector<std::string>& log_;
  };
  class Owner : public Recorder {
  public:
    using Recorder::Recorder;
    std::vector<std::string>* shared = nullptr;
    void loadView() override { setView(make<Laid>(NSRect{0, 0, 200, 100}, *shared)); }
  };
  auto controller = make<Owner>("c", log);
  controller->shared = &log;
  auto window = make<NSWindow>(controller);
  MainScheduler::main().endTurn();
  log.clear();
  window->setContentSize({250, 120});
  EXPECT_TRUE(log.empty()) << "frames read right after a change are laid out at the end of the turn";
  MainScheduler::main().endTurn();
  EXPECT_EQ(log, (std::vector<std::string>{"c willLayout", "view layout", "c didLayout"}));
  log.clear();
  MainScheduler::main().endTurn();
  EXPECT_TRUE(log.empty()) << "a pass that does not touch the view tells nothing";
}

TEST(WindowController, OwnsItsWindowAndLoadsSceneWindowsOnFirstUse)
{
  auto window = makeTestWindow();
  auto managing = make<NSWindowController>(window);
  EXPECT_EQ(managing->window(), window);
  EXPECT_EQ(window->windowController(), managing);

  class Scene : public NSWindowController {
  public:
    using NSWindowController::NSWindowController;
    void loadWindow() override
    {
      ++loads;
      setWindow(make<NSWindow>(NSRect{0, 0, 320, 240}));
    }
    void windowDidLoad() override { ++didLoads; }
    int loads = 0;
    int didLoads = 0;
  };
  auto scene = make<Scene>(NSCoder{});
  EXPECT_FALSE(scene->isWindowLoaded());
  auto built = scene->window();
  ASSERT_NE(built, nullptr);
  scene->window();
  EXPECT_EQ(scene->loads, 1);
  EXPECT_EQ(scene->didLoads, 1);
  EXPECT_EQ(built->windowController(), scene);
  EXPECT_EQ(built->nextResponder(), scene);

  auto content = make<NSViewController>();
  scene->setContentViewController(content);
  EXPECT_EQ(built->contentViewController(), content);
  EXPECT_EQ(built->contentView(), content->view());
  scene->showWindow({});
  EXPECT_TRUE(built->isKeyWindow());
  scene->close();
  EXPECT_FALSE(built->isVisible());
}

} // namespace

}  // namespace view_controller_tests
