#include "platform/appkit/accessibility/NSAccessibilityElement.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"

NSAccessibilityElement::NSAccessibilityElement() { setDefaultAccessibilityElement(true); }

NSAccessibilityElement::~NSAccessibilityElement() { detail::AccessibleBridge::forget(this); }

NSRect NSAccessibilityElement::screenRect(const NSObject* parent, NSRect inParent)
{
  auto view = dynamic_cast<const NSView*>(parent);
  if (!view)
    return inParent;
  const NSRect inWindow = view->convertTo(inParent, nullptr);
  auto window = view->window();
  return window ? inWindow.offsetBy(window->frame().minX(), window->frame().minY()) : inWindow;
}

NSRect NSAccessibilityElement::accessibilityFrame() const
{
  const NSRect own = NSAccessibilityProtocol::accessibilityFrame();
  if (own != NSZeroRect || !frameInParent_)
    return own;
  auto parent = parent_.lock();
  return screenRect(parent.get(), *frameInParent_);
}
