#include "KitTestSupport.h"

#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

using detail::Geometry;

// Records what reaches it under its name.
class Recorder : public NSView {
public:
  Recorder(NSRect frame, std::string name, std::vector<std::string>& log) : NSView(frame), name_(std::move(name)), log_(log)
  {
  }
  void mouseDown(const NSEvent&) override { log_.push_back(name_ + " down"); }
  void mouseUp(const NSEvent&) override { log_.push_back(name_ + " up"); }
  void otherMouseDown(const NSEvent& e) override { log_.push_back(name_ + " other down " + std::to_string(e.buttonNumber())); }
  void otherMouseUp(const NSEvent& e) override { log_.push_back(name_ + " other up " + std::to_string(e.buttonNumber())); }
  void otherMouseDragged(const NSEvent&) override { log_.push_back(name_ + " other dragged"); }
  void mouseEntered(const NSEvent&) override { log_.push_back(name_ + " entered"); }
  void mouseExited(const NSEvent&) override { log_.push_back(name_ + " exited"); }

private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Qt's own mouse event at a pixel of the window's host, sent to the widget there, as
// the desktop would.
void qtMouse(NSWindow& window, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::MouseButtons buttons = Qt::LeftButton)
{
  QWidget& host = window.host();
  QWidget* target = host.childAt(at);
  if (!target)
    target = &host;
  const QPointF local = target->mapFrom(&host, QPointF(at));
  QMouseEvent event(type, local, host.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void press(NSWindow& window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
  qtMouse(window, QEvent::MouseButtonPress, at, button, button);
  qtMouse(window, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

TEST(Geometry, PointerPositionsAreThePixelsCentres)
{
  struct Case {
    QPointF qt;
    qreal height, ratio;
    NSPoint point;
  };
  const Case cases[] = {
      {{0, 0}, 100, 1, {0.5, 99.5}},     // top-left pixel
      {{99, 99}, 100, 1, {99.5, 0.5}},   // bottom-right pixel
      {{10, 0}, 100, 2, {10.25, 99.75}}, // a device pixel is half a point
      {{10.5, 20.5}, 50, 2, {10.75, 29.25}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Geometry::pointerPoint(c.qt, c.height, c.ratio), c.point);
    EXPECT_EQ(Geometry::pointerPosition(c.point, c.height, c.ratio), c.qt) << "round trip";
  }
}

TEST(Pointer, PressesOnTheEdgeRowsReachTheViewUnderThem)
{
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped" : "unflipped");
    std::vector<std::string> log;
    auto window = makeTestWindow({100, 100});
    std::shared_ptr<NSView> root = flipped ? std::static_pointer_cast<NSView>(make<FlippedView>(NSRect{0, 0, 100, 100}))
                                           : make<NSView>(NSRect{0, 0, 100, 100});
    window->setContentView(root);
    // Upper and lower halves, and a line one point high 20 points below the top.
    auto upper = make<Recorder>(flipped ? NSRect{0, 0, 100, 50} : NSRect{0, 50, 100, 50}, "upper", log);
    auto lower = make<Recorder>(flipped ? NSRect{0, 50, 100, 50} : NSRect{0, 0, 100, 50}, "lower", log);
    auto line = make<Recorder>(flipped ? NSRect{10, 20, 30, 1} : NSRect{10, 79, 30, 1}, "line", log);
    for (auto& view : {upper, lower, line})
      root->addSubview(view);
    line->addTrackingArea(std::make_shared<NSTrackingArea>(
        line->bounds(), NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways},
        line));

    press(*window, {50, 49}); // the bottom row of the upper half
    press(*window, {50, 50}); // the top row of the lower half
    press(*window, {15, 20}); // the line
    press(*window, {15, 19});
    press(*window, {15, 21});
    EXPECT_EQ(log, (std::vector<std::string>{"upper down", "upper up", "lower down", "lower up", "line down", "line up",
                                             "upper down", "upper up", "upper down", "upper up"}));
    log.clear();
    qtMouse(*window, QEvent::MouseMove, {15, 19}, Qt::NoButton, Qt::NoButton);
    qtMouse(*window, QEvent::MouseMove, {15, 20}, Qt::NoButton, Qt::NoButton);
    qtMouse(*window, QEvent::MouseMove, {15, 21}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(log, (std::vector<std::string>{"line entered", "line exited"})) << "tracking areas use the same point";
  }
}

TEST(Pointer, MiddleBackAndForwardButtonsAreOtherMouseEvents)
{
  std::vector<std::string> log;
  auto window = makeTestWindow({100, 100});
  auto view = make<Recorder>(NSRect{0, 0, 100, 100}, "view", log);
  window->contentView()->addSubview(view);
  press(*window, {10, 10}, Qt::MiddleButton);
  press(*window, {10, 10}, Qt::BackButton);
  press(*window, {10, 10}, Qt::ForwardButton);
  qtMouse(*window, QEvent::MouseButtonPress, {10, 10}, Qt::MiddleButton, Qt::MiddleButton);
  qtMouse(*window, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::MiddleButton);
  qtMouse(*window, QEvent::MouseButtonRelease, {20, 10}, Qt::MiddleButton, Qt::NoButton);
  press(*window, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"view other down 2", "view other up 2", "view other down 3",
                                           "view other up 3", "view other down 4", "view other up 4",
                                           "view other down 2", "view other dragged", "view other up 2", "view down",
                                           "view up"}));
}

TEST(Pointer, MouseLocationAndModifierFlagsFollowTheLastEvent)
{
  auto window = makeTestWindow({400, 300}); // at (100, 100) on the screen
  auto view = make<NSView>(NSRect{20, 30, 100, 100});
  window->contentView()->addSubview(view);
  TestEvents::moveMouse(*view, {5, 6});
  EXPECT_EQ(NSEvent::mouseLocation(), (NSPoint{125, 136}));
  EXPECT_EQ(NSEvent::currentModifierFlags(), NSEventModifierFlags{});
  TestEvents::keyDown(*window, NSKeyCode::space, NSEventModifierFlags::shift | NSEventModifierFlags::option);
  EXPECT_TRUE(NSEvent::currentModifierFlags().contains(NSEventModifierFlags::shift | NSEventModifierFlags::option));
  EXPECT_EQ(NSEvent::mouseLocation(), (NSPoint{125, 136})) << "keys do not move the pointer";
  TestEvents::keyUp(*window, NSKeyCode::space);
  EXPECT_EQ(NSEvent::currentModifierFlags(), NSEventModifierFlags{});
}

} // namespace
