#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/TextViews.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class TextItem : public NSView {
public:
  using NSView::NSView;
  bool acceptsFirstResponder() const override { return true; }
};

// Rows of the picture that hold something other than the top-left pixel's colour.
std::pair<int, int> inkedRows(const FrameCapture& picture)
{
  const auto background = picture.pixel(0, 0);
  int top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (!near(picture.pixel(x, y), background)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {top, bottom};
}

TEST(TextViewWithPlaceholder, ThePlaceholderShowsCentredWhileTheTextIsEmptyFocusedOrNot)
{
  NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
  KitWindow kit;
  auto view = kit.add(make<TextViewWithPlaceholder>(NSRect{20, 20, 200, 80}));
  EXPECT_EQ(inkedRows(FrameCapture::of(*view)).second, -1) << "no placeholder, nothing drawn";
  view->setPlaceholderString("Front of the card");
  const auto [top, bottom] = inkedRows(FrameCapture::of(*view));
  ASSERT_GE(bottom, 0);
  EXPECT_NEAR(top, 80 - 1 - bottom, 3) << "as far from the top as from the bottom";

  kit.window->makeFirstResponder(view);
  view->insertText("a");
  const auto typed = inkedRows(FrameCapture::of(*view));
  EXPECT_LT(typed.first, top) << "the text sits at the top; the placeholder has gone";
  view->setString("");
  EXPECT_EQ(inkedRows(FrameCapture::of(*view)).first, top) << "back while focused";
}

struct TabCase {
  bool override;
  NSEventModifierFlags flags;
  std::vector<std::string> heard;
  std::string focused; // "next", "previous" or "view"
};

TEST(TextViewWithPlaceholder, TabIsPublishedAtKeyUpAndMovesTheFocusOnlyUnderTheOverride)
{
  const TabCase cases[] = {
      {false, {}, {}, "view"},
      {true, {}, {"tab"}, "next"},
      {true, NSEventModifierFlags::shift, {"backtab"}, "previous"},
  };
  for (const auto& c : cases) {
    KitWindow kit;
    auto previous = kit.add(make<TextItem>(NSRect{10, 10, 20, 20}));
    auto view = kit.add(make<TextViewWithPlaceholder>(NSRect{40, 10, 200, 80}));
    auto next = kit.add(make<TextItem>(NSRect{250, 10, 20, 20}));
    previous->setNextKeyView(view);
    view->setNextKeyView(next);
    view->setOverrideTabHandling(c.override);
    std::vector<std::string> heard;
    view->tabPressed().subscribe([&] { heard.push_back("tab"); });
    view->backTabPressed().subscribe([&] { heard.push_back("backtab"); });
    kit.window->makeFirstResponder(view);
    TestEvents::keyDown(*kit.window, NSKeyCode::tab, c.flags);
    TestEvents::keyDown(*kit.window, NSKeyCode::tab, c.flags, true); // auto-repeat
    EXPECT_TRUE(heard.empty()) << "nothing before the release";
    TestEvents::keyUp(*kit.window, NSKeyCode::tab, c.flags);
    EXPECT_EQ(heard, c.heard);
    if (c.override) {
      EXPECT_EQ(view->string(), "") << "no tab typed";
      EXPECT_EQ(kit.window->firstResponder(), c.focused == "next" ? std::static_pointer_cast<NSResponder>(next)
                                                                  : std::static_pointer_cast<NSResponder>(previous));
    }
  }
}

class Listener : public TextViewWithPlaceholderProtocol {
public:
  void responderStatusChanged(bool isFirstResponder, TextViewWithPlaceholder&) override
  {
    heard.push_back(isFirstResponder);
  }
  std::vector<bool> heard;
};

class Refusing : public FocusEventTextView {
public:
  using FocusEventTextView::FocusEventTextView;
  bool acceptsFirstResponder() const override { return false; }
};

TEST(FocusEventTextView, FocusIsSentWhateverThePlatformAnswersAndEscapeIsTaken)
{
  KitWindow kit;
  auto view = kit.add(make<FocusEventTextView>(NSRect{20, 20, 200, 80}));
  auto listener = std::make_shared<Listener>();
  view->setResponderDelegate(listener);
  std::vector<bool> focus;
  int escapes = 0;
  view->focusChange().subscribe([&](bool focused) { focus.push_back(focused); });
  view->escapedPressed().subscribe([&] { ++escapes; });
  kit.window->makeFirstResponder(view);
  TestEvents::pressKey(*kit.window, NSKeyCode::escape);
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(std::count(kit.content->passed.begin(), kit.content->passed.end(), "down 53"), 0)
      << "the platform's cancel does not run";
  kit.window->makeFirstResponder(kit.content);
  EXPECT_EQ(focus, (std::vector<bool>{true, false}));
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));

  auto refusing = kit.add(make<Refusing>(NSRect{20, 120, 200, 80}));
  bool sent = false;
  refusing->focusChange().subscribe([&](bool focused) { sent = focused; });
  refusing->becomeFirstResponder();
  EXPECT_TRUE(sent);
  listener.reset();
  EXPECT_FALSE(view->responderDelegate()) << "held weakly";
}

TEST(ClickMeTextView, ClicksPressOnceEachByTheBaseViewRule)
{
  KitWindow kit;
  auto view = kit.add(make<ClickMeTextView>(NSRect{20, 20, 200, 80}));
  int presses = 0;
  view->pressed().subscribe([&] { ++presses; });
  TestEvents::click(*view, {50, 40});
  EXPECT_EQ(presses, 0) << "a single click waits for a second";
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(presses, 1);

  TestEvents::resetClickCounter();
  TestEvents::click(*view, {50, 40});
  TestEvents::click(*view, {50, 40});
  EXPECT_EQ(presses, 2) << "a double click at once";
  TestEvents::click(*view, {50, 40});
  advanceClock(1);
  EXPECT_EQ(presses, 2) << "the third click of a triple click adds none";
  EXPECT_EQ(view->string(), "");
}

TEST(ClickMeTextView, TheFocusBorderShowsOnlyUnderFullKeyboardAccessAndAlwaysClears)
{
  for (bool fullAccess : {false, true}) {
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullAccess);
    KitWindow kit;
    auto view = kit.add(make<ClickMeTextView>(NSRect{20, 20, 200, 80}));
    view->setEditable(false);
    kit.window->makeFirstResponder(view);
    advanceClock(1);
    if (fullAccess) {
      ASSERT_TRUE(view->layer());
      EXPECT_GT(view->layer()->borderWidth(), 0);
      EXPECT_EQ(view->layer()->cornerRadius(), 8);
    } else {
      EXPECT_TRUE(!view->layer() || view->layer()->borderWidth() == 0);
      view->setWantsLayer(true);
      view->layer()->setBorderWidth(3);
    }
    kit.window->makeFirstResponder(kit.content);
    EXPECT_EQ(view->layer()->borderWidth(), 0) << fullAccess;
  }
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
}

TEST(ClickMeTextView, LongTextIsCentredAndCappedAtTenLines)
{
  NSPlatformSettings::shared().setSystemFontFamily("DejaVu Sans");
  KitWindow kit;
  auto view = kit.add(make<ClickMeTextView>(NSRect{20, 20, 200, 300}));
  view->setDrawsBackground(true);
  view->setVerticallyResizable(false);
  view->setFont(NSFont::systemFont(12));
  view->setString("one line");
  auto [top, bottom] = inkedRows(FrameCapture::of(*view));
  ASSERT_GE(bottom, 0);
  EXPECT_NEAR(top, 300 - 1 - bottom, 4) << "one line in the middle";

  std::string many;
  for (int i = 0; i < 30; ++i)
    many += "line " + std::to_string(i) + "\n";
  view->setString(many);
  std::tie(top, bottom) = inkedRows(FrameCapture::of(*view));
  EXPECT_GT(top, 20) << "ten lines, not thirty, centred";
  EXPECT_LT(bottom, 280);
}

} // namespace
