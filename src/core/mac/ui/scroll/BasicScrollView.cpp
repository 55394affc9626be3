#include "core/mac/ui/scroll/BasicScrollView.h"

#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "platform/appkit/accessibility/NSAccessibility.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

void refreshAccessibilityFrame(NSView& view)
{
  assertMainThread("refreshAccessibilityFrame");
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    return;
  auto controller = parentViewController(view);
  if (auto placer = std::dynamic_pointer_cast<AccessibiltyFrameProtocol>(controller)) {
    DispatchQueue::main().async([placer] { placer->updateAccessibilityFrames(); });
    return;
  }
  auto window = view.window();
  if (!window)
    return;
  view.setAccessibilityFrame(window->convertRectToScreen(view.convertTo(view.bounds(), nullptr)));
  NSAccessibilityPostNotification(view.shared_from_this(), NSAccessibilityLayoutChangedNotification);
}

void refreshAccessibilityFrames(NSView& view)
{
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    return;
  refreshAccessibilityFrame(view);
  const auto subviews = view.subviews(); // a controller may rearrange them later, not now
  for (const auto& subview : subviews)
    refreshAccessibilityFrames(*subview);
}

BasicScrollView::BasicScrollView(NSRect frame) : NSScrollView(frame) {}

BasicScrollView::BasicScrollView(const NSCoder& coder) : NSScrollView(coder) {}

std::string BasicScrollView::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

void BasicScrollView::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

bool BasicScrollView::wantsLayer() const { return NSScrollView::wantsLayer(); }

void BasicScrollView::setWantsLayer(bool wantsLayer)
{
  NSScrollView::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicScrollView::updateLayer()
{
  if (auto layer = this->layer())
    layer->setBorderWidth(borderWidth_);
}

void BasicScrollView::scrollWheel(const NSEvent& event)
{
  NSScrollView::scrollWheel(event);
  voiceOverDocumentRefresh();
}

void BasicScrollView::voiceOverDocumentRefresh()
{
  assertMainThread("BasicScrollView.voiceOverDocumentRefresh");
  if (!NSWorkspace::shared().isVoiceOverEnabled())
    return;
  std::weak_ptr<NSView> document = documentView();
  DispatchQueue::main().async([document] {
    if (auto view = document.lock())
      refreshAccessibilityFrames(*view);
  });
}

bool ForwardingScrollView::wantsForwardedScrollEvents(NSEventGestureAxis) const { return true; }
