// The key rule of the kit's base view, and of the controls that repeat part of it:
// captured at key-down, published at key-up.
#include "ui/KitWindow.h"

#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// What one key does to a control: the events published (with "|up" marking the
// moment of the release) and the key events passed on to the superview.
struct Outcome {
  Log published;
  Log passed;
};

struct CaptureCase {
  const char* what;
  std::uint16_t key;
  int repeats;
  bool shift;
  bool overrideTab;
  bool overrideArrows;
  bool overrideEscape;
  Outcome basicView;
  Outcome imageView;
};

Log passedKey(std::uint16_t key, int downs)
{
  Log passed(std::size_t(downs), "down " + std::to_string(key));
  passed.push_back("up " + std::to_string(key));
  return passed;
}

const CaptureCase keyCases[] = {
    {"Return held", NSKeyCode::returnKey, 2, false, false, false, false, {{"|up", "pressed"}, {}},
     {{"|up", "pressed"}, {}}},
    {"Space", NSKeyCode::space, 0, false, false, false, false, {{"|up", "pressed"}, {}}, {{"|up", "pressed"}, {}}},
    {"= held", NSKeyCode::equal, 2, false, false, false, false, {{"equal", "equal", "|up", "equal"}, {}},
     {{"|up"}, passedKey(NSKeyCode::equal, 3)}},
    {"-", NSKeyCode::minus, 0, false, false, false, false, {{"|up", "minus"}, {}}, {{"|up"}, passedKey(27, 1)}},
    {"left held, arrows taken over", NSKeyCode::leftArrow, 3, false, false, true, false,
     {{"left 1", "left 1", "left 1", "|up", "left 0"}, {}}, {{"|up"}, passedKey(123, 4)}},
    {"left held, arrows not taken over", NSKeyCode::leftArrow, 1, false, false, false, false,
     {{"|up"}, passedKey(123, 2)}, {{"|up"}, passedKey(123, 2)}},
    {"right, arrows taken over", NSKeyCode::rightArrow, 0, false, false, true, false, {{"|up", "right 0"}, {}},
     {{"|up"}, passedKey(124, 1)}},
    {"down, arrows taken over", NSKeyCode::downArrow, 0, false, false, true, false, {{"|up", "down 0"}, {}},
     {{"|up"}, passedKey(125, 1)}},
    {"up, arrows taken over", NSKeyCode::upArrow, 1, false, false, true, false, {{"up 1", "|up", "up 0"}, {}},
     {{"|up"}, passedKey(126, 2)}},
    {"Shift-Tab, Tab taken over", NSKeyCode::tab, 0, true, true, false, false, {{"|up", "backTab"}, {}},
     {{"|up"}, passedKey(48, 1)}},
    {"Tab, Tab taken over", NSKeyCode::tab, 0, false, true, false, false, {{"|up", "tab"}, {}},
     {{"|up"}, passedKey(48, 1)}},
    {"Tab, not taken over", NSKeyCode::tab, 0, false, false, false, false, {{"|up"}, passedKey(48, 1)},
     {{"|up"}, passedKey(48, 1)}},
    {"Escape held, taken over", NSKeyCode::escape, 1, false, false, false, true, {{"|up", "escape"}, {"up 53"}},
     {{"|up"}, passedKey(53, 2)}},
    {"Escape, not taken over", NSKeyCode::escape, 0, false, false, false, false, {{"|up"}, passedKey(53, 1)},
     {{"|up"}, passedKey(53, 1)}},
    {"a letter", 7, 0, false, true, true, true, {{"|up"}, passedKey(7, 1)}, {{"|up"}, passedKey(7, 1)}},
    {"keypad Enter", NSKeyCode::keypadEnter, 0, false, true, true, true, {{"|up"}, passedKey(76, 1)},
     {{"|up"}, passedKey(76, 1)}},
};

// An image view that takes keyboard focus, as a screen's focusable image does.
class FocusableImageView : public BasicImageView {
public:
  using BasicImageView::BasicImageView;
  bool acceptsFirstResponder() const override { return true; }
};

Outcome press(KitWindow& kit, const CaptureCase& c, Log& log)
{
  const NSEventModifierFlags modifiers = c.shift ? NSEventModifierFlags::shift : NSEventModifierFlags{};
  TestEvents::keyDown(*kit.window, c.key, modifiers);
  for (int i = 0; i < c.repeats; ++i)
    TestEvents::keyDown(*kit.window, c.key, modifiers, true);
  log.push_back("|up");
  TestEvents::keyUp(*kit.window, c.key, modifiers);
  return {log, kit.content->passed};
}

std::shared_ptr<BasicView> basicViewIn(KitWindow& kit, const CaptureCase& c, Log& log)
{
  auto view = kit.add(make<BasicView>(NSRect{10, 10, 100, 40}));
  view->setAcceptsFirst(true);
  view->setOverrideTabHandling(c.overrideTab);
  view->setOverrideArrowHandling(c.overrideArrows);
  view->setOverrideEscapeHandling(c.overrideEscape);
  auto note = [&log](std::string what) { return [&log, what] { log.push_back(what); }; };
  auto noteValue = [&log](std::string what) {
    return [&log, what](bool value) { log.push_back(what + (value ? " 1" : " 0")); };
  };
  view->pressed().subscribe(note("pressed"));
  view->equalPressed().subscribe(note("equal"));
  view->minusPressed().subscribe(note("minus"));
  view->escapePressed().subscribe(note("escape"));
  view->tabPressed().subscribe(note("tab"));
  view->backTabPressed().subscribe(note("backTab"));
  view->leftArrowPressed().subscribe(noteValue("left"));
  view->rightArrowPressed().subscribe(noteValue("right"));
  view->downArrowPressed().subscribe(noteValue("down"));
  view->upArrowPressed().subscribe(noteValue("up"));
  return view;
}

TEST(KeyCapture, EachKeyIsCapturedAtKeyDownAndPublishedAtKeyUpUnderItsOverrideFlag)
{
  for (const auto& c : keyCases) {
    KitWindow kit;
    Log log;
    auto view = basicViewIn(kit, c, log);
    ASSERT_TRUE(kit.window->makeFirstResponder(view));
    const Outcome outcome = press(kit, c, log);
    EXPECT_EQ(outcome.published, c.basicView.published) << c.what;
    EXPECT_EQ(outcome.passed, c.basicView.passed) << c.what;
    EXPECT_FALSE(view->haveKeyDown()) << c.what;
  }
}

TEST(KeyCapture, ImageViewsTakeOnlySpaceAndReturnAndPassEveryOtherKeyOn)
{
  for (const auto& c : keyCases) {
    KitWindow kit;
    Log log;
    auto view = kit.add(make<FocusableImageView>(NSRect{10, 10, 40, 40}));
    view->pressed().subscribe([&log] { log.push_back("pressed"); });
    ASSERT_TRUE(kit.window->makeFirstResponder(view));
    const Outcome outcome = press(kit, c, log);
    EXPECT_EQ(outcome.published, c.imageView.published) << c.what;
    EXPECT_EQ(outcome.passed, c.imageView.passed) << c.what;
  }
}

TEST(KeyCapture, AKeyThatGoesDownInBetweenEndsTheCaptureWithoutPublishing)
{
  KitWindow kit;
  Log log;
  auto view = basicViewIn(kit, keyCases[0], log);
  ASSERT_TRUE(kit.window->makeFirstResponder(view));
  TestEvents::keyDown(*kit.window, NSKeyCode::returnKey);
  TestEvents::keyDown(*kit.window, 7);
  TestEvents::keyUp(*kit.window, NSKeyCode::returnKey);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(kit.content->passed, (Log{"down 7", "up 36"}));

  // A captured key is published at the release of whichever key comes up first.
  kit.content->passed.clear();
  TestEvents::keyDown(*kit.window, NSKeyCode::equal);
  TestEvents::keyUp(*kit.window, NSKeyCode::space);
  EXPECT_EQ(log, (Log{"pressed"}));
  EXPECT_TRUE(kit.content->passed.empty());
}

TEST(KeyCapture, ImageViewsPassOnTheReleaseOfAKeyThatWentDownElsewhere)
{
  KitWindow kit;
  Log log;
  auto other = kit.add(make<FocusableImageView>(NSRect{60, 10, 40, 40}));
  auto view = kit.add(make<FocusableImageView>(NSRect{10, 10, 40, 40}));
  view->pressed().subscribe([&log] { log.push_back("pressed"); });
  kit.window->makeFirstResponder(other);
  TestEvents::keyDown(*kit.window, NSKeyCode::returnKey);
  kit.window->makeFirstResponder(view);
  TestEvents::keyUp(*kit.window, NSKeyCode::returnKey);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(kit.content->passed, (Log{"up 36"}));
}

TEST(KeyCapture, TabThatIsNotTakenOverMovesTheKeyViewWithOrWithoutAWindow)
{
  KitWindow kit;
  auto first = kit.add(make<BasicView>(NSRect{10, 200, 100, 40}));
  auto second = kit.add(make<BasicView>(NSRect{10, 100, 100, 40}));
  for (auto& view : {first, second})
    view->setAcceptsFirst(true);
  first->setNextKeyView(second);
  second->setNextKeyView(first);
  kit.window->makeFirstResponder(first);
  // A Tab captured under the flag whose flag is cleared before the release.
  first->setOverrideTabHandling(true);
  TestEvents::keyDown(*kit.window, NSKeyCode::tab);
  first->setOverrideTabHandling(false);
  TestEvents::keyUp(*kit.window, NSKeyCode::tab);
  EXPECT_EQ(kit.window->firstResponder(), second);
  EXPECT_TRUE(second->publishKey(NSKeyCode::tab, true));
  EXPECT_EQ(kit.window->firstResponder(), first);

  auto loose = make<BasicView>(NSRect{0, 0, 10, 10});
  EXPECT_TRUE(loose->publishKey(NSKeyCode::tab, false)) << "handled even without a window";
  EXPECT_FALSE(loose->publishKey(NSKeyCode::escape, false));
  EXPECT_FALSE(loose->publishKey(NSKeyCode::leftArrow, false));
  loose->setOverrideArrowHandling(true);
  EXPECT_TRUE(loose->publishKey(NSKeyCode::leftArrow, false));
}

} // namespace
