// The title bar's buttons of NSWindow are NSButtons, so these members of the window
// live on the floor of the controls.
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/WindowImpl.h"
#include "platform/foundation/MainThread.h"

namespace {

struct ButtonKind {
  const char* action;
  NSWindowStyleMask flag;
};

ButtonKind kindOf(NSWindowButton button)
{
  switch (button) {
  case NSWindowButton::closeButton:
    return {"performClose:", NSWindowStyleMask::closable};
  case NSWindowButton::miniaturizeButton:
    return {"performMiniaturize:", NSWindowStyleMask::miniaturizable};
  case NSWindowButton::zoomButton:
    break;
  }
  return {"performZoom:", NSWindowStyleMask::resizable};
}

} // namespace

std::shared_ptr<NSButton> NSWindow::standardWindowButton(NSWindowButton button)
{
  assertMainThread("NSWindow.standardWindowButton");
  if (!impl_->styleMask.contains(NSWindowStyleMask::titled))
    return nullptr;
  const ButtonKind kind = kindOf(button);
  auto& slot = impl_->standardButtons[std::size_t(button)];
  if (!slot) {
    // In the frame view, as the platform's title bar holds them, but never shown: the
    // desktop's frame draws the real ones.
    slot = make<NSButton>();
    slot->setHidden(true);
    slot->setTarget(self());
    slot->setAction(std::string(kind.action));
    impl_->frameView->addSubview(slot, NSWindowOrderingMode::below, nullptr);
  }
  slot->setEnabled(impl_->styleMask.contains(kind.flag));
  return slot;
}

void NSWindow::clickStandardWindowButton(NSWindowButton button)
{
  if (auto proxy = standardWindowButton(button)) {
    proxy->performClick(proxy);
    return;
  }
  // A window without a title bar has no buttons; the desktop's keys still ask.
  perform(kindOf(button).action, self());
}
