#include "core/mac/ui/scroll/BasicScroller.h"

#include "core/mac/ui/views/FocusBorder.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"

bool BasicScroller::becomeFirstResponder()
{
  assertMainThread("BasicScroller.becomeFirstResponder");
  basicFocusMe(layer(), true);
  return NSScroller::becomeFirstResponder();
}

bool BasicScroller::resignFirstResponder()
{
  assertMainThread("BasicScroller.resignFirstResponder");
  basicFocusMe(layer(), false);
  return NSScroller::resignFirstResponder();
}

void BasicScroller::keyDown(const NSEvent& event)
{
  const auto key = event.keyCode();
  const bool ours = (key == NSKeyCode::tab && overrideTabHandling_) || key == NSKeyCode::upArrow ||
                    key == NSKeyCode::downArrow || key == NSKeyCode::leftArrow || key == NSKeyCode::rightArrow ||
                    key == NSKeyCode::space;
  haveKeyDown_ = ours && handleKey(event);
  if (!haveKeyDown_)
    NSScroller::keyDown(event);
}

void BasicScroller::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_)
    NSScroller::keyUp(event);
}

bool BasicScroller::handleKey(const NSEvent& event)
{
  assertMainThread("BasicScroller.handleKey");
  auto scrollView = std::dynamic_pointer_cast<NSScrollView>(accessibilityParent());
  auto document = scrollView ? scrollView->documentView() : nullptr;
  if (!document)
    return false;
  const bool vertical = isVertical();
  auto clip = scrollView->contentView();
  const NSRect clipBounds = clip->bounds();
  const bool flipped = clip->isFlipped();
  const auto flags = event.modifierFlags();
  const bool shift = flags.contains(NSEventModifierFlags::shift);
  const bool option = flags.contains(NSEventModifierFlags::option);
  const bool command = flags.contains(NSEventModifierFlags::command);

  switch (event.keyCode()) {
  case NSKeyCode::tab:
    if (!overrideTabHandling_)
      return false;
    (shift ? backTabPressed_ : tabPressed_).send();
    return true;
  case NSKeyCode::space: {
    if (!vertical)
      return false;
    scrollView->flashScrollers();
    // Space goes a page towards the top, Shift-Space towards the end.
    const CGFloat page = clipBounds.height() - scrollView->verticalPageScroll();
    const CGFloat y = shift == flipped ? clipBounds.minY() + page : clipBounds.minY() - page;
    document->scroll(NSPoint{0, y});
    return true;
  }
  case NSKeyCode::upArrow:
  case NSKeyCode::downArrow:
  case NSKeyCode::leftArrow:
  case NSKeyCode::rightArrow:
    break;
  default:
    return false;
  }

  const auto key = event.keyCode();
  const bool verticalKey = key == NSKeyCode::upArrow || key == NSKeyCode::downArrow;
  if (verticalKey != vertical)
    return false;
  // Towards larger coordinates: Down on a flipped clip, Up on an unflipped one, Right.
  const bool increasing = vertical ? (key == NSKeyCode::downArrow) == flipped : key == NSKeyCode::rightArrow;
  const bool handled = !(command && (shift || option));
  const bool jumpToZero = command && !increasing;
  if (!vertical || (handled && !(jumpToZero)))
    scrollView->flashScrollers();
  if (!handled)
    return false;

  NSPoint target = clipBounds.origin;
  if (command) {
    const CGFloat end = vertical ? document->bounds().height() : document->bounds().width();
    (vertical ? target.y : target.x) = increasing ? end : 0;
    (vertical ? target.x : target.y) = vertical ? clipBounds.minX() : clipBounds.minY();
  } else {
    const CGFloat line = vertical ? scrollView->verticalLineScroll() : scrollView->horizontalLineScroll();
    const CGFloat step = (option ? 4 : 1) * line * (increasing ? 1 : -1);
    (vertical ? target.y : target.x) += step;
  }
  document->scroll(target);
  return true;
}
