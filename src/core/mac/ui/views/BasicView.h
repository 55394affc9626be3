#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "core/mac/ui/views/HideForSlideOverProtocol.h"
#include "platform/appkit/views/NSView.h"
#include "platform/reactive/PassthroughSubject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class NSColor;

// The base view of the kit: its input as event streams, its layer look as stored
// properties, an optional keyboard-focus border, hover through its own tracking area,
// and its tooltip put aside under a slide-over panel.
//
// Keys are captured at key-down and published at key-up: Return, Space, = and -
// always; Tab, Escape and the arrows only under their override flags. A single click
// publishes `pressed` one double-click interval after the release, a double click at
// once. Setting any of the eight layer properties makes the view layer-backed.
class BasicView : public NSView, public HideForSlideOverProtocol, public RotorItemProtocol {
public:
  explicit BasicView(NSRect frame = {});
  explicit BasicView(const NSCoder& coder);

  static constexpr const char* trackingIdTag = "trackingDelegate";

  // Activation: a click, a double click, Return or Space.
  const PassthroughSubject<void>& pressed() const { return pressed_; }
  // True on becoming first responder, false on resigning.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  const PassthroughSubject<void>& equalPressed() const { return equalPressed_; }
  const PassthroughSubject<void>& minusPressed() const { return minusPressed_; }
  const PassthroughSubject<void>& escapePressed() const { return escapePressed_; }
  // True for each auto-repeat while the key is held, false at its release.
  const PassthroughSubject<bool>& downArrowPressed() const { return downArrowPressed_; }
  const PassthroughSubject<bool>& leftArrowPressed() const { return leftArrowPressed_; }
  const PassthroughSubject<bool>& rightArrowPressed() const { return rightArrowPressed_; }
  const PassthroughSubject<bool>& upArrowPressed() const { return upArrowPressed_; }
  const PassthroughSubject<void>& tabPressed() const { return tabPressed_; }
  const PassthroughSubject<void>& backTabPressed() const { return backTabPressed_; }
  const PassthroughSubject<void>& enteredTrackingArea() const { return enteredTrackingArea_; }
  const PassthroughSubject<void>& leftTrackingArea() const { return leftTrackingArea_; }
  // Sent on a later turn of the main queue after the effective appearance changed.
  const PassthroughSubject<void>& didChangeEffectiveAppearance() const { return didChangeEffectiveAppearance_; }

  // A captured key's release is awaited.
  bool haveKeyDown() const { return haveKeyDown_; }
  void setHaveKeyDown(bool value) { haveKeyDown_ = value; }
  // Kept for screens that read it; the view itself never does.
  std::shared_ptr<NSColor> focusBackgroundColor() const { return focusBackgroundColor_; }
  void setFocusBackgroundColor(std::shared_ptr<NSColor> color) { focusBackgroundColor_ = std::move(color); }
  bool useBasicFocusMe() const { return useBasicFocusMe_; }
  void setUseBasicFocusMe(bool use) { useBasicFocusMe_ = use; }
  bool overrideTabHandling() const { return overrideTabHandling_; }
  void setOverrideTabHandling(bool value) { overrideTabHandling_ = value; }
  bool overrideArrowHandling() const { return overrideArrowHandling_; }
  void setOverrideArrowHandling(bool value) { overrideArrowHandling_ = value; }
  bool overrideEscapeHandling() const { return overrideEscapeHandling_; }
  void setOverrideEscapeHandling(bool value) { overrideEscapeHandling_ = value; }
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  const std::optional<std::string>& savedTooltip() const { return savedTooltip_; }
  void setSavedTooltip(std::optional<std::string> tooltip) { savedTooltip_ = std::move(tooltip); }

  void hideTooltipForSlideOver(bool hide) override;
  // Applies hideTooltipsInSubtreeForSlideOver to every sibling's subtree; the view's
  // own tooltip stays.
  virtual void hideSiblingTooltipsForSlideOver(bool hide);
  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();
  // Whether a point in window coordinates lies in the frame's size, edges included.
  virtual bool containsWindowPoint(NSPoint point) const;
  // Publishes a captured key; whether it counts as handled.
  virtual bool publishKey(std::uint16_t keyCode, bool shiftHeld);
  virtual void removeOwnTrackingAreas();
  // One own tracking area over the visible rectangle, replacing earlier own ones.
  virtual void addOwnTrackingArea();

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }

  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  virtual void setBorderColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  virtual void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(CGFloat width);
  float shadowOpacity() const { return shadowOpacity_; }
  virtual void setShadowOpacity(float opacity);
  std::shared_ptr<NSColor> shadowColor() const { return shadowColor_; }
  virtual void setShadowColor(std::shared_ptr<NSColor> color);
  NSSize shadowOffset() const { return shadowOffset_; }
  virtual void setShadowOffset(NSSize offset);
  CGFloat shadowRadius() const { return shadowRadius_; }
  virtual void setShadowRadius(CGFloat radius);

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseEntered(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;
  void updateLayer() override;
  std::shared_ptr<NSShadow> shadow() const override;
  void setShadow(std::shared_ptr<NSShadow> shadow) override;
  void draw(NSRect dirtyRect) override;
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void viewDidChangeEffectiveAppearance() override;

private:
  void setDefaults();
  bool capturesKey(std::uint16_t keyCode) const;
  const PassthroughSubject<bool>* arrowSubject(std::uint16_t keyCode) const;
  bool isOwnTrackingEvent(const NSEvent& event) const;

  PassthroughSubject<void> pressed_;
  PassthroughSubject<bool> focusChange_;
  PassthroughSubject<void> equalPressed_;
  PassthroughSubject<void> minusPressed_;
  PassthroughSubject<void> escapePressed_;
  PassthroughSubject<bool> downArrowPressed_;
  PassthroughSubject<bool> leftArrowPressed_;
  PassthroughSubject<bool> rightArrowPressed_;
  PassthroughSubject<bool> upArrowPressed_;
  PassthroughSubject<void> tabPressed_;
  PassthroughSubject<void> backTabPressed_;
  bool haveKeyDown_ = false;
  std::shared_ptr<NSColor> focusBackgroundColor_;
  bool useBasicFocusMe_ = false;
  bool overrideTabHandling_ = false;
  bool overrideArrowHandling_ = false;
  bool overrideEscapeHandling_ = false;
  bool acceptsFirst_ = false;
  std::optional<std::string> savedTooltip_;
  PassthroughSubject<void> enteredTrackingArea_;
  PassthroughSubject<void> leftTrackingArea_;
  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> backgroundColor_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  float shadowOpacity_ = 1.0f;
  std::shared_ptr<NSColor> shadowColor_;
  NSSize shadowOffset_;
  CGFloat shadowRadius_ = 0;
  PassthroughSubject<void> didChangeEffectiveAppearance_;
};
