#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSScrollView.h"

#include <memory>
#include <string>

// A view controller that places the accessibility frames of its own views; the scroll
// views' refresh after scrolling asks it instead of setting those frames itself.
class AccessibiltyFrameProtocol {
public:
  virtual ~AccessibiltyFrameProtocol() = default;
  virtual void updateAccessibilityFrames() = 0;
};

// While VoiceOver runs: the view's accessibility frame follows where it now is on
// screen, or its controller is asked to place it (on the main queue), and then the same
// for every subview. Views outside a window are left alone. Nothing without VoiceOver.
void refreshAccessibilityFrames(NSView& view);
void refreshAccessibilityFrame(NSView& view);

// A scroll view with a layer border width and a first-responder switch that, while
// VoiceOver runs, refreshes the accessibility frames of its document after each scroll.
class BasicScrollView : public NSScrollView, public RotorItemProtocol {
public:
  explicit BasicScrollView(NSRect frame = {});
  explicit BasicScrollView(const NSCoder& coder);

  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }
  CGFloat borderWidth() const { return borderWidth_; }
  // Makes the view layer-backed.
  virtual void setBorderWidth(CGFloat width);
  // Enqueues a refresh of the document's accessibility frames while VoiceOver runs.
  virtual void voiceOverDocumentRefresh();

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  void scrollWheel(const NSEvent& event) override;

private:
  bool acceptsFirst_ = true;
  CGFloat borderWidth_ = 0;
};

// Asks for the scroll events that nested scrolling views leave, on both axes.
class ForwardingScrollView : public BasicScrollView {
public:
  using BasicScrollView::BasicScrollView;
  bool wantsForwardedScrollEvents(NSEventGestureAxis axis) const override;
};
