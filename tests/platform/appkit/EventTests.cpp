#include "KitTestSupport.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

namespace {

using detail::EventTranslation;

TEST(EventTranslation, KeyCodesTable)
{
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
  };
  const Case cases[] = {
      {Qt::Key_Equal, {}, 24},          {Qt::Key_Minus, {}, 27},   {Qt::Key_Return, {}, 36},
      {Qt::Key_Enter, {}, 36},          {Qt::Key_Enter, Qt::KeypadModifier, 76},
      {Qt::Key_Tab, {}, 48},            {Qt::Key_Backtab, Qt::ShiftModifier, 48},
      {Qt::Key_Space, {}, 49},          {Qt::Key_Backspace, {}, 51}, {Qt::Key_Escape, {}, 53},
      {Qt::Key_Left, {}, 123},          {Qt::Key_Right, {}, 124},  {Qt::Key_Down, {}, 125},
      {Qt::Key_Up, {}, 126},            {Qt::Key_A, {}, 0},        {Qt::Key_X, {}, 7},
      {Qt::Key_1, {}, 18},              {Qt::Key_0, {}, 29},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EventTranslation::keyCode(c.qtKey, c.modifiers), c.code) << "Qt key " << std::hex << c.qtKey;
}

TEST(EventTranslation, ModifierFlagsFollowTheDesktopKeys)
{
  using F = NSEventModifierFlags;
  EXPECT_EQ(EventTranslation::modifierFlags(Qt::ControlModifier), F::command);
  EXPECT_EQ(EventTranslation::modifierFlags(Qt::MetaModifier), F::control);
  EXPECT_EQ(EventTranslation::modifierFlags(Qt::AltModifier), F::option);
  EXPECT_EQ(EventTranslation::modifierFlags(Qt::ShiftModifier | Qt::ControlModifier), F::shift | F::command);
  EXPECT_EQ(F::shift.rawValue, 1ul << 17);
}

TEST(EventTranslation, AutoRepeatReleasesAreDroppedAndRepeatsMarked)
{
  auto window = makeTestWindow();
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), false);
  QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::NoModifier, QString(), false);
  EXPECT_FALSE(EventTranslation::keyEvent(repeatRelease, window));
  auto down = EventTranslation::keyEvent(repeatPress, window);
  ASSERT_TRUE(down);
  EXPECT_TRUE(down->isARepeat());
  EXPECT_EQ(down->type(), NSEventType::keyDown);
  auto up = EventTranslation::keyEvent(release, window);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type(), NSEventType::keyUp);
  EXPECT_FALSE(up->isARepeat());
  auto tab = EventTranslation::keyEvent(backtab, window);
  EXPECT_TRUE(tab->modifierFlags().contains(NSEventModifierFlags::shift));
  EXPECT_EQ(tab->keyCode(), NSKeyCode::tab);
}

TEST(EventTranslation, PlainWheelBeginsAfterQuietAndChangesOtherwise)
{
  clock().advance(10);
  const double t0 = clock().now();
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::NoScrollPhase, t0), NSEventPhase::began);
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::NoScrollPhase, t0 + 0.1), NSEventPhase::changed);
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::NoScrollPhase, t0 + 0.39), NSEventPhase::changed);
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::NoScrollPhase, t0 + 0.70), NSEventPhase::began);
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::ScrollBegin, t0 + 0.71), NSEventPhase::began);
  EXPECT_EQ(EventTranslation::wheelPhase(Qt::ScrollEnd, t0 + 0.72), NSEventPhase::ended);
}

class ClickRecorder : public NSView {
public:
  using NSView::NSView;
  void mouseDown(const NSEvent& event) override { downs.push_back(event.clickCount()); }
  void mouseUp(const NSEvent& event) override
  {
    ups.push_back(event.clickCount());
    current = NSEvent::currentEvent() == &event;
  }
  std::vector<long> downs, ups;
  bool current = false;
};

TEST(ClickCounting, SequencesOnTheVirtualClock)
{
  struct Case {
    const char* name;
    std::vector<double> gaps; // seconds before each click after the first
    std::vector<NSPoint> points;
    std::vector<long> counts;
  };
  const Case cases[] = {
      {"single", {}, {{10, 10}}, {1}},
      {"double", {0.2}, {{10, 10}, {10, 10}}, {1, 2}},
      {"triple", {0.2, 0.2}, {{10, 10}, {11, 12}, {10, 10}}, {1, 2, 3}},
      {"second click just after the interval", {0.51}, {{10, 10}, {10, 10}}, {1, 1}},
      {"second click too far away", {0.1}, {{10, 10}, {15, 10}}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEvents::resetClickCounter();
    auto window = makeTestWindow();
    auto view = make<ClickRecorder>(NSRect{0, 0, 100, 100});
    window->contentView()->addSubview(view);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      if (i > 0)
        clock().advance(c.gaps[i - 1]);
      TestEvents::click(*view, c.points[i]);
    }
    EXPECT_EQ(view->downs, c.counts);
    EXPECT_EQ(view->ups, c.counts);
    EXPECT_TRUE(view->current);
    EXPECT_EQ(NSEvent::currentEvent(), nullptr);
  }
}

// Presses from the window system count by the time stamped on them: the application
// may handle two presses of a double click far apart (busy between them) or two lone
// clicks close together (handled at once after a pause).
TEST(ClickCounting, WindowSystemPressesCountByTheirStamps)
{
  struct Case {
    const char* name;
    unsigned long stamps[2]; // when each press was made, ms; 0 for none
    double handledAfter;     // seconds between handling the two
    long second;
  };
  const Case cases[] = {
      {"made and handled close together", {50000, 50070}, 0.07, 2},
      {"made close together, handled far apart", {60000, 60070}, 0.8, 2},
      {"made far apart, handled close together", {70000, 70900}, 0.05, 1},
      {"no stamps, handled close together", {0, 0}, 0.07, 2},
      {"no stamps, handled far apart", {0, 0}, 0.8, 1},
  };
  auto window = makeTestWindow();
  QWidget& widget = window->contentView()->widget();
  const QPointF at(20, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Far from the last case's presses in both clocks.
    clock().advance(5);
    std::vector<long> counts;
    for (int index = 0; index < 2; ++index) {
      if (index == 1)
        clock().advance(c.handledAfter);
      // As Qt delivers a double click: a press, then a double click for the second.
      QMouseEvent press(index == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick, at, at, Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      press.setTimestamp(c.stamps[index]);
      QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      release.setTimestamp(c.stamps[index] ? c.stamps[index] + 10 : 0);
      const auto down = EventTranslation::mouseEvent(press, widget, window);
      const auto up = EventTranslation::mouseEvent(release, widget, window);
      ASSERT_TRUE(down && up);
      EXPECT_EQ(up->clickCount(), down->clickCount());
      counts.push_back(down->clickCount());
    }
    EXPECT_EQ(counts, (std::vector<long>{1, c.second}));
  }
}

class KeyRecorder : public FocusView {
public:
  using FocusView::FocusView;
  void keyDown(const NSEvent& event) override { log.push_back("down " + std::to_string(event.keyCode()) + (event.isARepeat() ? " repeat" : "")); }
  void keyUp(const NSEvent& event) override { log.push_back("up " + std::to_string(event.keyCode())); }
  std::vector<std::string> log;
};

TEST(KeyDispatch, KeysGoToTheFirstResponderAndUnhandledOnesUpTheChain)
{
  auto window = makeTestWindow();
  auto container = make<KeyRecorder>(NSRect{0, 0, 200, 200});
  auto plain = make<NSView>(NSRect{0, 0, 50, 50});
  auto field = make<KeyRecorder>(NSRect{0, 0, 50, 50});
  window->contentView()->addSubview(container);
  container->addSubview(plain);
  plain->addSubview(field);
  ASSERT_TRUE(window->makeFirstResponder(field));
  TestEvents::keyDown(*window, NSKeyCode::leftArrow);
  TestEvents::keyDown(*window, NSKeyCode::leftArrow, {}, true);
  TestEvents::keyUp(*window, NSKeyCode::leftArrow);
  EXPECT_EQ(field->log, (std::vector<std::string>{"down 123", "down 123 repeat", "up 123"}));
  // A view that does not handle the key passes it through its plain superview upwards.
  auto passer = make<FocusView>(NSRect{0, 0, 10, 10});
  plain->addSubview(passer);
  ASSERT_TRUE(window->makeFirstResponder(passer));
  TestEvents::keyDown(*window, NSKeyCode::escape);
  EXPECT_EQ(container->log, std::vector<std::string>{"down 53"});
}

} // namespace
