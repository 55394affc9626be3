#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class JQBookLocation;
class ViewerBookViewController;

// What tests see of a viewer's pages, and the input they give it, without a display:
// the page shown, the view drawn to an image, the pointer, the wheel and the keys
// handed to the page as the window would hand them. Points are in the view's own
// coordinates with y down from its top, as on screen.
namespace ViewerTestHooks {

// Gives the view this size and lays it out again, as a window resize does.
void resize(ViewerBookViewController& viewer, double width, double height);
// The spine index shown; paginated: the first page of the spread and the chapter's pages.
std::int32_t spineIndex(const ViewerBookViewController& viewer);
int pageIndex(const ViewerBookViewController& viewer);
int chapterPageCount(const ViewerBookViewController& viewer);
// How far the shown chapter is laid out (its length once it all is).
std::int64_t laidOutTo(const ViewerBookViewController& viewer);
// How much text the shown chapter's layout has taken in so far, whatever it was laid out
// for (the stretches laid out ahead, and those made again, counted too).
std::int64_t charactersTaken(const ViewerBookViewController& viewer);
// Offsets [first, end) of the shown chapter on the page, spread or view.
std::pair<std::int64_t, std::int64_t> visibleRange(const ViewerBookViewController& viewer);
// The text column of each page shown (paginated), or the one column (continuous).
std::vector<NSRect> columns(const ViewerBookViewController& viewer);
// Every line the page, spread or view shows, whole rather than clipped to its page, in
// view coordinates: where a line crosses a page's edge, a reader sees it cut.
std::vector<NSRect> shownLines(const ViewerBookViewController& viewer);
// Continuous: how far the view's top is into the shown chapter; a chapter's laid-out
// height, and the space between two chapters.
double scrollOffset(const ViewerBookViewController& viewer);
double chapterHeight(const ViewerBookViewController& viewer, std::int32_t spineIndex);
double chapterGap(const ViewerBookViewController& viewer);
// Whether the page, spread or view shows the location's line.
bool shows(const ViewerBookViewController& viewer, const JQBookLocation& location);
// The text whose occurrences the pages mark; "" for none.
std::string searchTerm(const ViewerBookViewController& viewer);
// Continuous mode: scrolls by points, as a wheel or drag would.
void scrollBy(ViewerBookViewController& viewer, double dy);
// Continuous mode: the scroll bar's value (a chapter every 1000 steps); its thumb pressed
// or let go, and dragged to a value while pressed.
int scrollBarValue(const ViewerBookViewController& viewer);
void holdScrollBar(ViewerBookViewController& viewer, bool held);
void dragScrollBar(ViewerBookViewController& viewer, int value);
// The scroll bar as drawn; none while it is hidden.
std::optional<FrameCapture> drawnScrollBar(const ViewerBookViewController& viewer);
// Input as the page receives it.
void click(ViewerBookViewController& viewer, NSPoint at, int count = 1);
// The nth click of a run at a point (a press as Qt delivers the nth, and its release),
// stamped by the window system with the time it was made, in milliseconds.
void stampedClick(ViewerBookViewController& viewer, NSPoint at, int nth, unsigned long stamp);
void rightClick(ViewerBookViewController& viewer, NSPoint at);
void drag(ViewerBookViewController& viewer, NSPoint from, NSPoint to);
void wheel(ViewerBookViewController& viewer, int angleDeltaX, int angleDeltaY);
enum class Key { left, right, up, down, pageUp, pageDown, space };
void press(ViewerBookViewController& viewer, Key key);
// The view drawn now.
FrameCapture capture(const ViewerBookViewController& viewer);
bool savePNG(const ViewerBookViewController& viewer, const std::string& path);

} // namespace ViewerTestHooks
