#include "ui/KitWindow.h"

#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace keyboard_focusable_button_tests {

namespace {

constexpr std::uint16_t returnKey = 36, spaceKey = 49, enterKey = 76, escapeKey = 53, tabKey = 48, downArrow = 125,
                        letterA = 0;

// A declarative button's content with its bridge behind it, writing down what the
// bridge reports.
struct Bridged {
  explicit Bridged(bool withKeyPress = true)
  {
    bridge = keyboardFocusAndAction(
        *content, [this](bool focused) { events.push_back(focused ? "focused" : "unfocused"); },
        withKeyPress ? std::function<void()>([this] { events.push_back("key press"); }) : nullptr,
        [this] { events.push_back("onFocus"); });
  }
  KitWindow kit;
  std::shared_ptr<NSView> content = kit.add(make<NSView>(NSRect{40, 40, 120, 40}));
  std::vector<std::string> events;
  std::shared_ptr<CombinedFocusableView::Coordinator> bridge;
};

using Events = std::vector<std::string>;

TEST(KeyboardFocusAndAction, TheBridgeLiesBehindTheContentAtItsFrame)
{
  Bridged b;
  b.content->addSubview(make<NSView>(NSRect{0, 0, 10, 10}));
  ASSERT_EQ(b.content->subviews().front(), b.bridge);
  EXPECT_EQ(b.bridge->frame(), NSMakeRect(0, 0, 120, 40));
  b.content->setFrameSize({180, 50});
  EXPECT_EQ(b.bridge->frame(), NSMakeRect(0, 0, 180, 50));
  EXPECT_TRUE(b.bridge->subviews().empty());
  EXPECT_FALSE(b.bridge->isAccessibilityElement()) << "the button speaks, not its bridge";
  EXPECT_TRUE(b.events.empty()) << "nothing happens until focus arrives";
}

TEST(KeyboardFocusAndAction, UnderFullKeyboardAccessFocusSetsTheFlagThenCallsOnFocus)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Bridged b;
  ASSERT_TRUE(b.kit.window->makeFirstResponder(b.bridge));
  EXPECT_EQ(b.events, (Events{"focused", "onFocus"}));
  b.kit.window->makeFirstResponder(nullptr);
  EXPECT_EQ(b.events, (Events{"focused", "onFocus", "unfocused"}));

  // The key-view loop reaches the bridge.
  b.events.clear();
  b.kit.window->selectNextKeyView({});
  EXPECT_EQ(b.kit.window->firstResponder(), b.bridge);
  EXPECT_EQ(b.events, (Events{"focused", "onFocus"}));
}

TEST(KeyboardFocusAndAction, WithoutFullKeyboardAccessFocusShowsNothingButKeysStillWork)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  Bridged b;
  ASSERT_TRUE(b.kit.window->makeFirstResponder(b.bridge)) << "the bridge never refuses";
  EXPECT_EQ(b.events, (Events{"unfocused"}));
  TestEvents::pressKey(*b.kit.window, returnKey);
  TestEvents::pressKey(*b.kit.window, spaceKey);
  EXPECT_EQ(b.events, (Events{"unfocused", "key press", "key press"}));
}

TEST(KeyboardFocusAndAction, ReturnAndSpaceWithAnyModifierOrRepeatRunTheKeyPressAndNothingElse)
{
  Bridged b;
  b.kit.window->makeFirstResponder(b.bridge);
  b.events.clear();
  TestEvents::keyDown(*b.kit.window, returnKey, NSEventModifierFlags::shift);
  TestEvents::keyDown(*b.kit.window, spaceKey, NSEventModifierFlags::option);
  TestEvents::keyDown(*b.kit.window, returnKey, {}, true);
  EXPECT_EQ(b.events, (Events{"key press", "key press", "key press"}));
  EXPECT_TRUE(b.kit.content->passed.empty()) << "Return and Space go no further";

  for (std::uint16_t key : {enterKey, escapeKey, tabKey, downArrow, letterA})
    TestEvents::keyDown(*b.kit.window, key);
  EXPECT_EQ(b.kit.content->passed,
            (Events{"down 76", "down 53", "down 48", "down 125", "down 0"}))
      << "every other key goes up the responder chain unchanged";
  EXPECT_EQ(b.events.size(), 3u);
}

TEST(KeyboardFocusAndAction, WithoutAKeyPressReturnIsStillConsumed)
{
  Bridged b(false);
  b.kit.window->makeFirstResponder(b.bridge);
  TestEvents::keyDown(*b.kit.window, returnKey);
  TestEvents::keyDown(*b.kit.window, spaceKey);
  EXPECT_TRUE(b.kit.content->passed.empty());

  Bridged other;
  other.kit.window->makeFirstResponder(other.bridge);
  other.bridge->setEnabled(false);
  TestEvents::keyDown(*other.kit.window, returnKey);
  EXPECT_EQ(other.events.back(), "onFocus") << "a disabled button's bridge runs nothing";
}

} // namespace

}  // namespace keyboard_focusable_button_tests
