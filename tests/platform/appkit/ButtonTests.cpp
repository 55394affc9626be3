#include "KitTestSupport.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the actions it receives and the current event's type at each.
class Target : public NSObject {
public:
  Target()
  {
    addAction("pressed:", [this](const std::any& sender) {
      ++count;
      senders.push_back(std::any_cast<std::shared_ptr<NSObject>>(sender));
    });
  }
  int count = 0;
  std::vector<std::shared_ptr<NSObject>> senders;
};

struct ButtonFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow();
    window->makeKeyAndOrderFront({});
    target = make<Target>();
  }

  std::shared_ptr<NSButton> button(NSRect frame, const std::string& title = "OK")
  {
    auto result = make<NSButton>(frame);
    result->setTitle(title);
    result->setTarget(target);
    result->setAction("pressed:");
    window->contentView()->addSubview(result);
    return result;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<Target> target;
};

NSPoint middle(const NSView& view) { return {view.bounds().midX(), view.bounds().midY()}; }

TEST_F(ButtonFixture, AClickInsideSendsTheActionWithTheButtonAsSender)
{
  auto ok = button({10, 10, 80, 24});
  TestEvents::click(*ok, middle(*ok));
  ASSERT_EQ(target->count, 1);
  EXPECT_EQ(target->senders[0].get(), static_cast<NSObject*>(ok.get()));
  EXPECT_FALSE(ok->isHighlighted());
}

TEST_F(ButtonFixture, TrackingHighlightsWhileInsideAndSendsOnlyOnAReleaseInside)
{
  auto ok = button({10, 10, 80, 24});
  TestEvents::mouseDown(*ok, middle(*ok));
  EXPECT_TRUE(ok->isHighlighted());
  // Leave, come back, leave again and release outside: nothing is sent.
  const NSPoint outside{200, 12};
  window->sendEvent(NSEvent::mouseEvent(NSEventType::leftMouseDragged, ok->convertTo(outside, nullptr), {}, 0, window, 1));
  EXPECT_FALSE(ok->isHighlighted());
  window->sendEvent(NSEvent::mouseEvent(NSEventType::leftMouseDragged, ok->convertTo(middle(*ok), nullptr), {}, 0, window, 1));
  EXPECT_TRUE(ok->isHighlighted());
  TestEvents::mouseUp(*ok, outside);
  EXPECT_FALSE(ok->isHighlighted());
  EXPECT_EQ(target->count, 0);
}

TEST_F(ButtonFixture, ADisabledButtonGetsTheClickButSendsNothing)
{
  auto ok = button({10, 10, 80, 24});
  ok->setEnabled(false);
  TestEvents::click(*ok, middle(*ok));
  ok->performClick({});
  EXPECT_EQ(target->count, 0);
}

TEST_F(ButtonFixture, TypesChangeTheStateBeforeTheActionIsSent)
{
  struct Case {
    NSButtonType type;
    bool mixed;
    std::vector<NSControlStateValue> states; // after each of three clicks, from off
  };
  using S = NSControlStateValue;
  const Case cases[] = {
      {NSButtonType::momentaryPushIn, false, {S::off, S::off, S::off}},
      {NSButtonType::toggle, false, {S::on, S::off, S::on}},
      {NSButtonType::switch_, false, {S::on, S::off, S::on}},
      {NSButtonType::onOff, false, {S::on, S::off, S::on}},
      {NSButtonType::switch_, true, {S::mixed, S::on, S::off}},
      {NSButtonType::radio, false, {S::on, S::on, S::on}},
  };
  for (const auto& c : cases) {
    auto b = button({10, 10, 120, 24});
    b->setButtonType(c.type);
    b->setAllowsMixedState(c.mixed);
    std::vector<S> seen;
    target->addAction("pressed:", [&](const std::any&) { seen.push_back(b->state()); });
    for (int i = 0; i < 3; ++i) {
      TestEvents::resetClickCounter();
      TestEvents::click(*b, middle(*b));
    }
    EXPECT_EQ(seen, c.states) << "type " << int(c.type) << (c.mixed ? " with mixed" : "");
    b->removeFromSuperview();
  }
}

TEST_F(ButtonFixture, ARadioButtonTurnsOffTheRadioButtonsOfItsGroupOnly)
{
  auto radio = [&](NSRect frame, const char* action) {
    auto b = button(frame, "Choice");
    b->setButtonType(NSButtonType::radio);
    b->setAction(std::string(action));
    return b;
  };
  auto a = radio({10, 10, 100, 20}, "pressed:");
  auto b = radio({10, 40, 100, 20}, "pressed:");
  auto other = radio({10, 70, 100, 20}, "other:");
  auto check = button({10, 100, 100, 20});
  check->setButtonType(NSButtonType::switch_);
  // A radio button elsewhere in the window is in another group.
  auto box = make<NSView>(NSRect{150, 0, 200, 100});
  window->contentView()->addSubview(box);
  auto distant = make<NSButton>(NSRect{0, 0, 100, 20});
  distant->setButtonType(NSButtonType::radio);
  distant->setAction(std::string("pressed:"));
  box->addSubview(distant);
  for (auto& on : {a, other, check, distant})
    on->setState(NSControlStateValue::on);

  TestEvents::click(*b, middle(*b));
  EXPECT_EQ(a->state(), NSControlStateValue::off);
  EXPECT_EQ(b->state(), NSControlStateValue::on);
  EXPECT_EQ(other->state(), NSControlStateValue::on) << "another action is another group";
  EXPECT_EQ(check->state(), NSControlStateValue::on);
  EXPECT_EQ(distant->state(), NSControlStateValue::on) << "another superview is another group";
  TestEvents::resetClickCounter();
  TestEvents::click(*b, middle(*b));
  EXPECT_EQ(b->state(), NSControlStateValue::on) << "a click never turns a radio button off";
}

TEST_F(ButtonFixture, ReturnPressesTheDefaultButtonWhenNoResponderTakesIt)
{
  auto cancel = button({10, 10, 80, 24}, "Cancel");
  cancel->setKeyEquivalent("\x1b");
  auto ok = button({100, 10, 80, 24}, "OK");
  ok->setKeyEquivalent("\r");
  int cancelled = 0;
  target->addAction("cancel:", [&](const std::any&) { ++cancelled; });
  cancel->setAction(std::string("cancel:"));

  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(target->count, 1) << "Return with the window itself first responder";
  TestEvents::pressKey(*window, NSKeyCode::keypadEnter, NSEventModifierFlags::numericPad);
  EXPECT_EQ(target->count, 2) << "the keypad's Enter too";
  TestEvents::pressKey(*window, NSKeyCode::returnKey, NSEventModifierFlags::command);
  EXPECT_EQ(target->count, 2) << "a modified Return is another key";
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_EQ(cancelled, 1);

  // A focused view that takes Return keeps it from the default button.
  auto field = make<NSTextField>(NSRect{10, 100, 150, 22});
  window->contentView()->addSubview(field);
  window->makeFirstResponder(field);
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(target->count, 2);

  ok->setEnabled(false);
  window->makeFirstResponder(nullptr);
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(target->count, 2) << "a disabled default button is not pressed";
  ok->setEnabled(true);
  ok->setHidden(true);
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(target->count, 2) << "nor a hidden one";
}

TEST_F(ButtonFixture, SpacePressesTheFocusedButtonOnRelease)
{
  auto ok = button({10, 10, 80, 24});
  ASSERT_TRUE(window->makeFirstResponder(ok));
  TestEvents::keyDown(*window, NSKeyCode::space, {}, false, " ");
  EXPECT_TRUE(ok->isHighlighted());
  TestEvents::keyDown(*window, NSKeyCode::space, {}, true, " ");
  EXPECT_EQ(target->count, 0) << "nothing until the key is released";
  TestEvents::keyUp(*window, NSKeyCode::space);
  EXPECT_EQ(target->count, 1);
  EXPECT_FALSE(ok->isHighlighted());
}

TEST_F(ButtonFixture, WithoutFullKeyboardAccessButtonsNeverHoldFirstResponder)
{
  auto first = button({10, 10, 80, 24});
  auto field = make<NSTextField>(NSRect{10, 100, 150, 22});
  window->contentView()->addSubview(field);
  auto second = button({100, 10, 80, 24});

  window->makeFirstResponder(field);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), first) << "buttons join the loop with full keyboard access";

  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  window->makeFirstResponder(field);
  window->selectNextKeyView({});
  EXPECT_EQ(window->firstResponder(), field) << "the loop comes back to the field";
  EXPECT_FALSE(window->makeFirstResponder(second));
  TestEvents::click(*second, middle(*second));
  EXPECT_NE(window->firstResponder(), second) << "a click does not focus a button";
  EXPECT_EQ(target->count, 1);
}

TEST_F(ButtonFixture, AnActionWithoutATargetWalksTheResponderChain)
{
  auto ok = button({10, 10, 80, 24});
  ok->setTarget(nullptr);
  ok->setAction(std::string("closeSheet:"));
  int closed = 0;
  window->addAction("closeSheet:", [&](const std::any&) { ++closed; });
  TestEvents::click(*ok, middle(*ok));
  EXPECT_EQ(closed, 1);

  // The application installs its own sender; every action then goes through it.
  std::vector<std::string> routed;
  NSControl::setActionSender([&](const std::string& action, const std::shared_ptr<NSObject>& to,
                                 const std::shared_ptr<NSObject>& sender) {
    routed.push_back(action + (to ? " to target" : " to chain") + (sender == ok ? " from ok" : ""));
    return true;
  });
  ok->performClick({});
  NSControl::setActionSender(nullptr);
  EXPECT_EQ(routed, std::vector<std::string>{"closeSheet: to chain from ok"});
  EXPECT_EQ(closed, 1);
}

TEST_F(ButtonFixture, AccessibilityFollowsTheTypeTitleAndState)
{
  auto push = button({10, 10, 80, 24}, "Open");
  auto check = button({10, 40, 80, 24}, "Wrap");
  check->setButtonType(NSButtonType::switch_);
  auto radio = button({10, 70, 80, 24}, "Left");
  radio->setButtonType(NSButtonType::radio);
  auto icon = button({10, 100, 24, 24}, "");
  auto picture = std::make_shared<NSImage>(NSSize{16, 16});
  picture->setAccessibilityDescription("More Options");
  icon->setImage(picture);

  EXPECT_EQ(push->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_EQ(check->accessibilityRole(), NSAccessibilityCheckBoxRole);
  EXPECT_EQ(radio->accessibilityRole(), NSAccessibilityRadioButtonRole);
  EXPECT_EQ(push->accessibilityLabel(), std::nullopt) << "a label never set stays missing";
  EXPECT_EQ(push->accessibilityTitle(), "Open") << "what a screen reader says for it";
  EXPECT_EQ(icon->accessibilityLabel(), "More Options");
  EXPECT_EQ(icon->accessibilityTitle(), std::nullopt);
  EXPECT_FALSE(push->accessibilityValue().has_value()) << "a momentary button has no value";
  check->setState(NSControlStateValue::on);
  EXPECT_EQ(std::any_cast<long>(check->accessibilityValue()), 1);

  // What is set wins over what the button answers by itself, the empty label too.
  push->setAccessibilityLabel("");
  EXPECT_EQ(push->accessibilityLabel(), "");
  push->setAccessibilityRole(NSAccessibilityRadioButtonRole);
  EXPECT_EQ(push->accessibilityRole(), NSAccessibilityRadioButtonRole);
  check->setAccessibilityValue(0);
  EXPECT_EQ(std::any_cast<int>(check->accessibilityValue()), 0);
  // The cell speaks for its control.
  EXPECT_EQ(push->cell()->accessibilityRole(), NSAccessibilityRadioButtonRole);
  push->cell()->setAccessibilityHelp("Opens the book");
  EXPECT_EQ(push->accessibilityHelp(), "Opens the book");
  push->setEnabled(false);
  EXPECT_FALSE(push->cell()->isAccessibilityEnabled());
}

TEST_F(ButtonFixture, IntrinsicSizeFollowsTitleAndKind)
{
  auto small = button({}, "OK");
  auto large = button({}, "Download the whole library");
  auto check = button({}, "Wrap");
  check->setButtonType(NSButtonType::switch_);
  EXPECT_GT(large->intrinsicContentSize().width, small->intrinsicContentSize().width + 60);
  EXPECT_EQ(small->intrinsicContentSize().height, 24);
  EXPECT_LT(check->intrinsicContentSize().height, 24);
  small->sizeToFit();
  EXPECT_EQ(small->frame().size, small->intrinsicContentSize());
}

} // namespace
