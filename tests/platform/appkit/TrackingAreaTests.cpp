#include "KitTestSupport.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/testing/TestEvents.h"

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
