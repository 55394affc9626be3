#include "platform/appkit/controls/NSControl.h"

#include "platform/appkit/controls/NSActionCell.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

namespace {

NSControl::ActionSender& installedSender()
{
  static NSControl::ActionSender sender;
  return sender;
}

bool walkResponderChain(const std::string& action, const std::shared_ptr<NSObject>& sender, NSWindow* fallback)
{
  NSWindow* window = NSWindow::keyWindow() ? NSWindow::keyWindow() : fallback;
  if (!window)
    return false;
  return window->firstResponder()->tryToPerform(action, sender);
}

} // namespace

NSControl::NSControl(NSRect frame) : NSControl(frame, std::make_shared<NSActionCell>()) {}

NSControl::NSControl(const NSCoder&) : NSControl(NSZeroRect) {}

NSControl::NSControl(NSRect frame, std::shared_ptr<NSCell> cell) : NSView(frame), cell_(std::move(cell))
{
  cell_->setControlView(this);
  setDefaultAccessibilityElement(true);
}

NSControl::~NSControl()
{
  if (cell_)
    cell_->setControlView(nullptr);
}

void NSControl::setCell(std::shared_ptr<NSCell> cell)
{
  if (!cell)
    return;
  if (cell_)
    cell_->setControlView(nullptr);
  cell_ = std::move(cell);
  cell_->setControlView(this);
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

void NSControl::setEnabled(bool enabled) { cell_->setEnabled(enabled); }

void NSControl::setActionSender(ActionSender sender) { installedSender() = std::move(sender); }

bool NSControl::sendAction(const std::optional<std::string>& action, const std::shared_ptr<NSObject>& to)
{
  assertMainThread("NSControl::sendAction");
  if (!action || action->empty())
    return false;
  auto self = shared_from_this();
  if (installedSender())
    return installedSender()(*action, to, self);
  if (to)
    return to->perform(*action, self);
  return walkResponderChain(*action, self, window().get());
}

void NSControl::performClick(const std::any&)
{
  if (isEnabled())
    sendAction(action_, target());
}

void NSControl::sizeToFit() { setFrameSize(cell_->cellSize()); }

void NSControl::draw(NSRect) { cell_->draw(bounds(), *this); }

void NSControl::drawFocusRingMask() { cell_->drawFocusRingMask(bounds(), *this); }

NSRect NSControl::focusRingMaskBounds() const { return cell_->focusRingMaskBounds(bounds(), const_cast<NSControl&>(*this)); }

NSSize NSControl::intrinsicContentSize() const { return cell_->cellSize(); }

bool NSControl::canBecomeKeyView() const { return isEnabled() && NSView::canBecomeKeyView(); }

// The focus ring appears and goes with first responder status.
bool NSControl::becomeFirstResponder()
{
  noteFocusRingMaskChanged();
  return true;
}

bool NSControl::resignFirstResponder()
{
  noteFocusRingMaskChanged();
  return true;
}

bool NSControl::accessibilityPerformPress()
{
  if (!isEnabled())
    return false;
  performClick(std::any());
  return true;
}
