#include "KitTestSupport.h"

#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSScroller.h"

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

TEST(KeyViewLoop, ALinkUndoneOrMovedTakesItsBackLinkWithIt)
{
  auto window = makeTestWindow({300, 300});
  auto field = make<FocusView>(NSRect{10, 250, 20, 20});
  auto row = make<FocusView>(NSRect{10, 150, 20, 20});
  auto other = make<FocusView>(NSRect{10, 50, 20, 20});
  for (auto& v : std::vector<std::shared_ptr<NSView>>{field, row, other})
    window->contentView()->addSubview(v);

  field->setNextKeyView(row);
  EXPECT_EQ(row->previousKeyView(), field);
  field->setNextKeyView(other);
  EXPECT_EQ(row->previousKeyView(), nullptr);
  EXPECT_EQ(other->previousKeyView(), field);
  field->setNextKeyView(nullptr);
  EXPECT_EQ(other->previousKeyView(), nullptr);

  // A back-link another view made since stays.
  field->setNextKeyView(row);
  other->setNextKeyView(row);
  field->setNextKeyView(nullptr);
  EXPECT_EQ(row->previousKeyView(), other);
}

TEST(KeyViewLoop, AGroupIsWalkedWholeBeforeTheViewsBesideIt)
{
  for (const auto direction : {NSUserInterfaceLayoutDirection::leftToRight, NSUserInterfaceLayoutDirection::rightToLeft}) {
    const bool rightToLeft = direction == NSUserInterfaceLayoutDirection::rightToLeft;
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(direction);
    auto window = makeTestWindow({300, 300});
    // Two panels with the same top: a flipped list and a panel of two buttons, whose upper
    // button lies between the list's first and second rows. Neither panel's views are added
    // in reading order.
    auto panel = make<NSView>(NSRect{160, 40, 130, 220});
    auto list = make<FlippedView>(NSRect{10, 40, 130, 220});
    window->contentView()->addSubview(panel);
    window->contentView()->addSubview(list);
    auto lower = make<FocusView>(NSRect{10, 20, 50, 30});
    auto upper = make<FocusView>(NSRect{10, 180, 50, 30});
    panel->addSubview(lower);
    panel->addSubview(upper);
    std::vector<std::shared_ptr<NSView>> rows;
    for (const CGFloat y : {120.0, 60.0, 0.0}) {
      rows.insert(rows.begin(), make<FocusView>(NSRect{0, y, 130, 40}));
      list->addSubview(rows.front());
    }

    window->recalculateKeyViewLoop();
    std::vector<std::shared_ptr<NSView>> listGroup{list};
    listGroup.insert(listGroup.end(), rows.begin(), rows.end());
    const std::vector<std::shared_ptr<NSView>> panelGroup{panel, upper, lower};
    auto expected = rightToLeft ? panelGroup : listGroup;
    const auto& second = rightToLeft ? listGroup : panelGroup;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(window->keyViewLoop(), expected);

    // Across the boundary between the groups, both ways.
    const auto lastOfFirst = rightToLeft ? lower : rows.back();
    const auto firstOfSecond = rightToLeft ? rows.front() : upper;
    window->makeFirstResponder(lastOfFirst);
    TestEvents::pressKey(*window, NSKeyCode::tab);
    EXPECT_EQ(window->firstResponder(), firstOfSecond);
    TestEvents::pressKey(*window, NSKeyCode::tab, NSEventModifierFlags::shift);
    EXPECT_EQ(window->firstResponder(), lastOfFirst);
  }
}

TEST(KeyViewLoop, TheViewFollowingAScrollerIsTheOneAfterItsScrollView)
{
  auto window = makeTestWindow({300, 300});
  auto scroll = make<NSScrollView>(NSRect{10, 60, 200, 200});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  auto document = make<FlippedView>(NSRect{0, 0, 200, 200});
  std::vector<std::shared_ptr<NSView>> rows;
  for (const CGFloat y : {0.0, 40.0, 80.0, 120.0, 160.0}) {
    rows.push_back(make<FocusView>(NSRect{0, y, 200, 40}));
    document->addSubview(rows.back());
  }
  scroll->setDocumentView(document);
  // Beside the list, and higher than its last rows.
  auto beside = make<FocusView>(NSRect{230, 170, 50, 30});
  window->contentView()->addSubview(beside);
  window->contentView()->addSubview(scroll);
  const auto scroller = scroll->verticalScroller();
  ASSERT_TRUE(scroller);
  EXPECT_FALSE(scroller->isEnabled()) << "the rows fit";

  window->makeFirstResponder(rows.back());
  window->selectKeyViewFollowingView(scroller);
  EXPECT_EQ(window->firstResponder(), beside);
  window->selectKeyViewPrecedingView(beside);
  EXPECT_EQ(window->firstResponder(), rows.back()) << "the disabled scroller is passed over";
}

TEST(KeyViewLoop, ALinkBackToAViewAlreadyPassedDoesNotTrapTheWalk)
{
  auto window = makeTestWindow({300, 300});
  // A link from a hidden view to one that comes before it in the computed order.
  auto first = make<FocusView>(NSRect{10, 250, 20, 20});
  auto taller = make<FocusView>(NSRect{200, 240, 20, 30});
  auto shorter = make<FocusView>(NSRect{150, 245, 20, 20});
  auto last = make<FocusView>(NSRect{10, 10, 20, 20});
  for (auto& v : std::vector<std::shared_ptr<NSView>>{first, taller, shorter, last})
    window->contentView()->addSubview(v);
  shorter->setNextKeyView(taller);
  shorter->setHidden(true);

  window->makeFirstResponder(taller);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), last);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), first);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), taller);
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
