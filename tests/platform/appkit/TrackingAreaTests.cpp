#include "KitTestSupport.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"

#include "platform/appkit/views/detail/WindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Hover : public NSView {
public:
  using NSView::NSView;
  void mouseEntered(const NSEvent& event) override { log.push_back(describe("enter", event)); }
  void mouseExited(const NSEvent& event) override { log.push_back(describe("exit", event)); }
  void mouseMoved(const NSEvent&) override { log.push_back("move"); }
  std::string describe(const char* what, const NSEvent& event) const
  {
    const auto& info = event.trackingArea()->userInfo();
    std::string tag = info && info->count("tag") ? std::any_cast<std::string>(info->at("tag")) : "";
    return std::string(what) + " " + tag + " @" + std::to_string(int(event.locationInWindow().x));
  }
  std::vector<std::string> log;
};

std::shared_ptr<NSTrackingArea> area(NSRect rect, unsigned options, const std::shared_ptr<NSView>& owner,
                                     const std::string& tag)
{
  return std::make_shared<NSTrackingArea>(rect, NSTrackingAreaOptions{options}, owner,
                                          NSTrackingArea::UserInfo{{"tag", tag}});
}

TEST(TrackingAreas, EnterAndExitFollowThePointerInWindowCoordinates)
{
  auto window = makeTestWindow({400, 300});
  auto view = make<Hover>(NSRect{100, 100, 50, 50});
  window->contentView()->addSubview(view);
  constexpr unsigned enterExitAlways = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  view->addTrackingArea(area({0, 0, 50, 50}, enterExitAlways | NSTrackingAreaOptions::inVisibleRect, view, "own"));
  // An area beyond the owner's bounds, as a divider strip at x = width.
  view->addTrackingArea(area({50, 0, 10, 50}, enterExitAlways, view, "strip"));

  TestEvents::moveMouse(*window, {90, 120});
  TestEvents::moveMouse(*window, {110, 120});
  TestEvents::moveMouse(*window, {120, 120});
  TestEvents::moveMouse(*window, {155, 120});
  TestEvents::leaveWindow(*window);
  EXPECT_EQ(view->log, (std::vector<std::string>{"enter own @110", "exit own @155", "enter strip @155",
                                                 "exit strip @155"}));
}

TEST(TrackingAreas, LeavingTheWindowExitsWhereThePointerWent)
{
  // A quick flick: the last move the window saw is inside the view, the next report is
  // that the pointer left the window, now well to its right.
  auto window = makeTestWindow({400, 300});
  auto view = make<Hover>(NSRect{100, 100, 50, 50});
  window->contentView()->addSubview(view);
  constexpr unsigned enterExitAlways = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  view->addTrackingArea(area({0, 0, 50, 50}, enterExitAlways, view, "own"));
  TestEvents::moveMouse(*window, {120, 120});
  auto& host = window->host();
  QCursor::setPos(host.mapToGlobal(QPoint(460, 300 - 120)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&host, &leave);
  EXPECT_EQ(view->log, (std::vector<std::string>{"enter own @120", "exit own @460"}));
  EXPECT_EQ(int(window->mouseLocationOutsideOfEventStream().x), 460);
}

TEST(TrackingAreas, VisibleRectAreasOfViewsSharingAClippingAncestorCoverOnlyWhatItShows)
{
  auto window = makeTestWindow({400, 300});
  // Two views half outside their superview, one each side: their shown halves meet.
  auto band = make<NSView>(NSRect{100, 100, 100, 50});
  window->contentView()->addSubview(band);
  auto left = make<Hover>(NSRect{-50, 0, 100, 50});
  auto right = make<Hover>(NSRect{50, 0, 100, 50});
  constexpr unsigned enterExitAlways = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  for (const auto& view : {left, right}) {
    band->addSubview(view);
    view->addTrackingArea(area({}, enterExitAlways | NSTrackingAreaOptions::inVisibleRect, view, "own"));
  }
  for (const CGFloat x : {70.0, 120.0, 170.0, 230.0})
    TestEvents::moveMouse(*window, {x, 125});
  EXPECT_EQ(left->log, (std::vector<std::string>{"enter own @120", "exit own @170"}));
  EXPECT_EQ(right->log, (std::vector<std::string>{"enter own @170", "exit own @230"}));
}

TEST(TrackingAreas, VisibleRectAreasFollowTheViewAndMovedEventsNeedTheOption)
{
  auto window = makeTestWindow({400, 300});
  auto view = make<Hover>(NSRect{0, 0, 50, 50});
  window->contentView()->addSubview(view);
  view->addTrackingArea(area({}, 0x281 | NSTrackingAreaOptions::mouseMoved, view, "own")); // 643
  TestEvents::moveMouse(*window, {210, 10});
  EXPECT_TRUE(view->log.empty());
  view->setFrameOrigin({200, 0}); // the layout pass at the turn's end re-tests the pointer
  TestEvents::moveMouse(*window, {211, 10});
  EXPECT_EQ(view->log, (std::vector<std::string>{"enter own @211", "move"}));
  view->setHidden(true);
  TestEvents::moveMouse(*window, {212, 10});
  EXPECT_EQ(view->log.back(), "exit own @212");
}

} // namespace

namespace {

TEST(TrackingAreas, AssumeInsideReportsTheFirstExit)
{
  auto window = makeTestWindow({400, 300});
  auto view = make<Hover>(NSRect{100, 100, 50, 50});
  window->contentView()->addSubview(view);
  TestEvents::moveMouse(*window, {10, 10});
  constexpr unsigned always = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  view->addTrackingArea(area({0, 0, 50, 50}, always | NSTrackingAreaOptions::assumeInside, view, "assumed"));
  view->addTrackingArea(area({0, 0, 50, 50}, always, view, "plain"));
  TestEvents::moveMouse(*window, {20, 10});
  TestEvents::moveMouse(*window, {110, 110});
  EXPECT_EQ(view->log, (std::vector<std::string>{"exit assumed @20", "enter assumed @110", "enter plain @110"}));
}

TEST(TrackingAreas, DragsCrossOnlyAreasEnabledDuringDrags)
{
  auto window = makeTestWindow({400, 300});
  auto source = make<Hover>(NSRect{0, 0, 100, 100});
  auto target = make<Hover>(NSRect{200, 0, 100, 100});
  window->contentView()->addSubview(source);
  window->contentView()->addSubview(target);
  constexpr unsigned always = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  target->addTrackingArea(area({0, 0, 100, 100}, always, target, "plain"));
  target->addTrackingArea(area({0, 0, 100, 100}, always | NSTrackingAreaOptions::enabledDuringMouseDrag, target, "drag"));
  TestEvents::moveMouse(*window, {50, 50});
  // A drag from the source into the target in steps of 50 points, released at 250:
  // the area enabled during drags is entered at the first step inside (200), the
  // plain one only once the button is up.
  TestEvents::drag(*source, {50, 50}, {250, 50});
  EXPECT_EQ(target->log, (std::vector<std::string>{"enter drag @200", "enter plain @250"}));
}

// Counts the calls a view gets when its visible rectangle changes.
class Counting : public NSView {
public:
  using NSView::NSView;
  void updateTrackingAreas() override { ++areaUpdates; }
  void resetCursorRects() override { ++cursorResets; }
  int areaUpdates = 0;
  int cursorResets = 0;
};

TEST(TrackingAreas, ViewsRebuildTheirAreasAndCursorRectsWhenTheirVisibleRectChanges)
{
  auto window = makeTestWindow({400, 300});
  auto holder = make<NSView>(NSRect{0, 0, 400, 300});
  auto view = make<Counting>(NSRect{10, 10, 50, 50});
  window->contentView()->addSubview(holder);
  holder->addSubview(view);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(view->areaUpdates, 1) << "on arrival";
  EXPECT_EQ(view->cursorResets, 1);
  view->setFrameOrigin({20, 10});
  holder->setBoundsOrigin({0, 5}); // scrolled
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(view->areaUpdates, 2) << "once a pass";
  window->contentView()->addSubview(make<NSView>(NSRect{300, 200, 10, 10}));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(view->areaUpdates, 2) << "unchanged by others";
  view->setHidden(true);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(view->areaUpdates, 3);
  EXPECT_EQ(view->cursorResets, 3);
}

} // namespace
