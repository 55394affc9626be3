#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>

class NSColor;

// The base image view of the kit: layer colours, border and radius as properties, and
// only a press and a focus event. A click presses as on the base view (a single click
// one double-click interval after its release, a double click at once); Space and
// Return press at their release. Drops are relayed to the parent view controller's
// view when that is a DragAndDropView.
class BasicImageView : public NSImageView, public RotorItemProtocol {
public:
  explicit BasicImageView(NSRect frame = {});
  explicit BasicImageView(const NSCoder& coder);

  // True on becoming first responder and whenever accessibility asks for focus; false
  // on resigning.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  const PassthroughSubject<void>& pressed() const { return pressed_; }
  bool haveKeyDown() const { return haveKeyDown_; }
  void setHaveKeyDown(bool value) { haveKeyDown_ = value; }
  bool isReceivingDrag() const { return isReceivingDrag_; }
  void setReceivingDrag(bool receiving) { isReceivingDrag_ = receiving; }

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override;
  virtual bool containsWindowPoint(NSPoint point) const;
  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();

  // The colours reach an existing layer at once but do not turn the layer on; the
  // radius and the width do.
  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  virtual void setBorderColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  virtual void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(CGFloat width);

  // Whether the parent view controller's drop view would take the drag.
  virtual bool relayDropToParent(NSDraggingInfo& info);

  // Whether the view takes the keyboard focus (a cover that is a keyboard stop); off at
  // creation, as for any image view.
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  bool acceptsFirstResponder() const override { return acceptsFirst_; }

  bool isAccessibilityFocused() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  NSDragOperation draggingEntered(NSDraggingInfo& info) override;
  void draggingExited(NSDraggingInfo* info) override;
  bool prepareForDragOperation(NSDraggingInfo& info) override;
  bool performDragOperation(NSDraggingInfo& info) override;

private:
  void setDefaults();

  PassthroughSubject<bool> focusChange_;
  PassthroughSubject<void> pressed_;
  bool haveKeyDown_ = false;
  bool acceptsFirst_ = false;
  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> backgroundColor_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  bool isReceivingDrag_ = false;
};
