#include "KitTestSupport.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ActionView : public NSView {
public:
  explicit ActionView(std::string name) : NSView(NSRect{0, 0, 10, 10}), name(std::move(name)) {}
  std::string name;
};

class Controller : public NSResponder {};

TEST(ResponderChain, ActionsAreFoundUpTheChainThroughControllersAndTheWindow)
{
  auto window = makeTestWindow();
  auto outer = make<ActionView>("outer");
  auto inner = make<ActionView>("inner");
  auto controller = make<Controller>();
  window->contentView()->addSubview(outer);
  outer->addSubview(inner);
  // A controller spliced in after its view.
  inner->setNextResponder(controller);
  controller->setNextResponder(outer);

  std::vector<std::string> performed;
  outer->addAction("zoomIn:", [&](const std::any&) { performed.push_back("outer zoomIn"); });
  controller->addAction("openRecentBook:", [&](const std::any&) { performed.push_back("controller open"); });
  window->addAction("performClose:", [&](const std::any&) { performed.push_back("window close"); });

  struct Case {
    const char* selector;
    bool found;
  };
  const Case cases[] = {{"zoomIn:", true}, {"openRecentBook:", true}, {"performClose:", true}, {"zoomin:", false}};
  for (const auto& c : cases)
    EXPECT_EQ(inner->tryToPerform(c.selector, {}), c.found) << c.selector;
  EXPECT_EQ(performed, (std::vector<std::string>{"outer zoomIn", "controller open", "window close"}));
}

TEST(ResponderChain, ValidationDefaultsToNotImplemented)
{
  NSMenuItem item("Close", "performClose:");
  auto view = make<NSView>();
  EXPECT_FALSE(view->validateMenuItem(item).has_value());
}

TEST(ResponderChain, InterpretKeyEventsTurnsKeysIntoCommands)
{
  class Editor : public FocusView {
  public:
    using FocusView::FocusView;
    void insertTab(const std::any&) override { commands.push_back("tab"); }
    void cancelOperation(const std::any&) override { commands.push_back("cancel"); }
    std::vector<std::string> commands;
  };
  auto window = makeTestWindow();
  auto editor = make<Editor>(NSRect{0, 0, 10, 10});
  window->contentView()->addSubview(editor);
  auto key = [&](std::uint16_t code) {
    return NSEvent::keyEvent(NSEventType::keyDown, {}, 0, window, {}, {}, false, code);
  };
  editor->interpretKeyEvents({key(NSKeyCode::tab), key(NSKeyCode::escape), key(7)});
  EXPECT_EQ(editor->commands, (std::vector<std::string>{"tab", "cancel"}));
}

TEST(FirstResponder, ChangesAskBothSidesAndCanBeRefused)
{
  auto window = makeTestWindow();
  auto a = make<FocusView>(NSRect{0, 0, 10, 10});
  auto b = make<FocusView>(NSRect{20, 0, 10, 10});
  window->contentView()->addSubview(a);
  window->contentView()->addSubview(b);

  EXPECT_TRUE(window->makeFirstResponder(a));
  EXPECT_EQ(window->firstResponder(), a);
  a->allowResign = false;
  EXPECT_FALSE(window->makeFirstResponder(b));
  EXPECT_EQ(window->firstResponder(), a);
  a->allowResign = true;
  b->accepts = false;
  EXPECT_FALSE(window->makeFirstResponder(b));
  EXPECT_EQ(window->firstResponder(), window) << "a refused change leaves the window first responder";
  EXPECT_EQ(b->became, 0);

  b->accepts = true;
  window->makeFirstResponder(b);
  b->setHidden(true);
  EXPECT_EQ(window->firstResponder(), window) << "hiding the first responder hands focus to the window";
}

TEST(FirstResponder, ClickMakesAnAcceptingViewFirstResponder)
{
  auto window = makeTestWindow();
  auto taker = make<FocusView>(NSRect{0, 0, 50, 50});
  auto plain = make<NSView>(NSRect{100, 0, 50, 50});
  window->contentView()->addSubview(taker);
  window->contentView()->addSubview(plain);
  TestEvents::click(*plain, {5, 5});
  EXPECT_EQ(window->firstResponder(), window);
  TestEvents::click(*taker, {5, 5});
  EXPECT_EQ(window->firstResponder(), taker);
}

TEST(KeyViewLoop, OrderIsTopToBottomThenLeadingToTrailing)
{
  auto window = makeTestWindow({300, 300});
  // Window y grows up: "top" views have the larger y.
  auto bottomRight = make<FocusView>(NSRect{200, 10, 20, 20});
  auto topRight = make<FocusView>(NSRect{200, 250, 20, 20});
  auto topLeft = make<FocusView>(NSRect{10, 250, 20, 20});
  auto hidden = make<FocusView>(NSRect{100, 150, 20, 20});
  auto anchor = make<NSView>(NSRect{100, 100, 0, 0}); // invisible anchor: in the loop, never selected
  auto middle = make<FocusView>(NSRect{10, 150, 20, 20});
  for (auto& v : std::vector<std::shared_ptr<NSView>>{bottomRight, topRight, topLeft, hidden, anchor, middle})
    window->contentView()->addSubview(v);
  hidden->setHidden(true);

  window->recalculateKeyViewLoop();
  const std::vector<std::shared_ptr<NSView>> expectedLoop{topLeft, topRight, middle, hidden, anchor, bottomRight};
  EXPECT_EQ(window->keyViewLoop(), expectedLoop);

  std::vector<std::shared_ptr<NSResponder>> visited;
  window->makeFirstResponder(topLeft);
  for (int i = 0; i < 4; ++i) {
    TestEvents::pressKey(*window, NSKeyCode::tab);
    visited.push_back(window->firstResponder());
  }
  const std::vector<std::shared_ptr<NSResponder>> forward{topRight, middle, bottomRight, topLeft};
  EXPECT_EQ(visited, forward);
  TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(window->firstResponder(), bottomRight);
}

TEST(KeyViewLoop, ExplicitLinksWinAndFullKeyboardAccessDecidesWhoJoins)
{
  auto window = makeTestWindow({300, 300});
  class Button : public FocusView {
  public:
    using FocusView::FocusView;
    bool takesFocusOnClick() const override { return false; }
  };
  auto first = make<FocusView>(NSRect{10, 250, 20, 20});
  auto button = make<Button>(NSRect{100, 250, 20, 20});
  auto last = make<FocusView>(NSRect{10, 10, 20, 20});
  for (auto& v : std::vector<std::shared_ptr<NSView>>{first, button, last})
    window->contentView()->addSubview(v);

  window->makeFirstResponder(first);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), button);

  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  window->makeFirstResponder(first);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), last) << "without full keyboard access buttons are skipped";

  last->setNextKeyView(first);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), first);
}

} // namespace

namespace {

class KeyTaker : public FocusView {
public:
  using FocusView::FocusView;
  void keyDown(const NSEvent&) override { ++keys; }
  int keys = 0;
};

TEST(FirstResponder, AViewLeavingItsWindowStopsBeingFirstResponder)
{
  struct Case {
    const char* name;
    bool removeSuperview;
    bool allowResign;
  };
  const Case cases[] = {{"the view removed", false, true},
                        {"its superview removed", true, true},
                        {"removed while refusing to resign", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = makeTestWindow();
    auto box = make<NSView>(NSRect{0, 0, 200, 100});
    auto field = make<KeyTaker>(NSRect{10, 10, 100, 20});
    window->contentView()->addSubview(box);
    box->addSubview(field);
    ASSERT_TRUE(window->makeFirstResponder(field));
    field->allowResign = c.allowResign;
    (c.removeSuperview ? box : std::static_pointer_cast<NSView>(field))->removeFromSuperview();
    EXPECT_EQ(window->firstResponder().get(), window.get());
    EXPECT_EQ(field->resigned, 1) << "asked to resign on its way out";
    TestEvents::pressKey(*window, NSKeyCode::space);
    EXPECT_EQ(field->keys, 0) << "keys no longer reach it";
  }
}

} // namespace
