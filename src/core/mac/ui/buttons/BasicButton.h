#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "core/mac/ui/views/HideForSlideOverProtocol.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/reactive/PassthroughSubject.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CALayer;
class NSColor;
class NSFont;
class NSTextField;
class Timer;

// The base push button of the kit. Its own click and key handling replace NSButton's:
//   - a single click presses one double-click interval after its release, so that a
//     double click presses once, at its second release; further clicks of the series
//     each press at once;
//   - Return and Space press on release; Tab and the arrows are published instead of
//     handled under their override flags;
//   - a press toggles the on/off state and publishes `pressed`; a disabled button
//     presses never, also from a single click's pending timer.
// Background, border colour and width and corner radius are drawn by the layer. The
// standard looks (`setup...`) install one tracking area whose user info names the
// mouse-over effect and holds the values to show and to restore.
class BasicButton : public NSButton, public HideForSlideOverProtocol, public RotorItemProtocol {
public:
  // The mouse-over effect stored under "mode" in the look's tracking area.
  enum class MouseMode {
    mouseOver,
    alternateImage,
    alternateImageAndLabel,
    textColorOnMouseOver,
    trackingDelegate,
    backgroundOnMouseOver,
    circleOnMouseOver,
  };

  explicit BasicButton(NSRect frame = {});
  explicit BasicButton(const NSCoder& coder);
  ~BasicButton() override;
  void didMake() override;

  const PassthroughSubject<void>& pressed() const { return pressed_; }
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  const PassthroughSubject<void>& downArrowPressed() const { return downArrowPressed_; }
  const PassthroughSubject<void>& leftArrowPressed() const { return leftArrowPressed_; }
  const PassthroughSubject<void>& rightArrowPressed() const { return rightArrowPressed_; }
  const PassthroughSubject<void>& upArrowPressed() const { return upArrowPressed_; }
  const PassthroughSubject<void>& tabPressed() const { return tabPressed_; }
  const PassthroughSubject<void>& backTabPressed() const { return backTabPressed_; }
  const PassthroughSubject<void>& effectiveAppearanceChanged() const { return effectiveAppearanceChanged_; }
  const PassthroughSubject<void>& enteredTrackingArea() const { return enteredTrackingArea_; }
  // Carries the pointer's location in window coordinates.
  const PassthroughSubject<NSPoint>& leftTrackingArea() const { return leftTrackingArea_; }

  // The layout direction was right-to-left when the button was made.
  bool isRTOL() const { return isRTOL_; }
  bool useBasicFocusMe() const { return useBasicFocusMe_; }
  void setUseBasicFocusMe(bool use) { useBasicFocusMe_ = use; }
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  bool overrideTabHandling() const { return overrideTabHandling_; }
  void setOverrideTabHandling(bool value) { overrideTabHandling_ = value; }
  bool overrideArrowHandling() const { return overrideArrowHandling_; }
  void setOverrideArrowHandling(bool value) { overrideArrowHandling_ = value; }
  bool haveMouseDown() const { return haveMouseDown_; }
  bool haveKeyDown() const { return haveKeyDown_; }
  bool hasPendingPress() const;
  const NSAttributedString& nonHighlightedAttributedTitle() const { return nonHighlightedAttributedTitle_; }
  const NSAttributedString& mouseOverAttributedTitle() const { return mouseOverAttributedTitle_; }
  bool circleBehindImage() const { return circleBehindImage_; }
  void setCircleBehindImage(bool circle) { circleBehindImage_ = circle; }
  std::shared_ptr<CALayer> externalBorder() const { return externalBorder_; }
  const std::optional<std::string>& savedTooltip() const { return savedTooltip_; }

  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  virtual void setBorderColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  virtual void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(CGFloat width);

  // Publishes `effectiveAppearanceChanged` and redraws; buttons with pre-tinted
  // images re-tint first.
  virtual void appearanceChanged();
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override;
  virtual void firePressed();
  // The button's own action; presses.
  virtual void takeAction();
  virtual void startPressTimer();
  virtual void cancelPressTimer();
  virtual bool containsWindowPoint(NSPoint point) const;
  // A border layer 5 points outside the button, animated in; hiding only clears it.
  virtual void showFocusBorder(bool show, bool onlyWithFullKeyboardAccess);

  // Looks and mouse-over effects.
  virtual void trackMouseForDelegate();
  virtual void setupPlainTextButton(const std::string& title, std::shared_ptr<NSColor> textColor,
                                    std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> backgroundColor);
  virtual void setSelected(bool selected);
  virtual void setupTextButton(const std::string& title, NSTextAlignment alignment, std::shared_ptr<NSColor> textColor,
                               std::shared_ptr<NSColor> backgroundColor, std::shared_ptr<NSColor> mouseOverTextColor,
                               std::shared_ptr<NSColor> mouseOverBackgroundColor, CGFloat cornerRadius,
                               std::shared_ptr<NSFont> font);
  virtual void trackCircleOnMouseOver();
  virtual void setupLargeTextButton(const std::string& title, std::shared_ptr<NSColor> textColor,
                                    std::shared_ptr<NSColor> backgroundColor,
                                    std::shared_ptr<NSColor> mouseOverBackgroundColor, std::shared_ptr<NSFont> font);
  virtual void setupMouseOverBackground(std::shared_ptr<NSColor> backgroundColor,
                                        std::shared_ptr<NSColor> mouseOverBackgroundColor);
  virtual void setupMouseOverTextColor(const std::string& title, std::shared_ptr<NSColor> textColor,
                                       std::shared_ptr<NSColor> mouseOverTextColor, std::shared_ptr<NSFont> font);
  virtual void trackAlternateImageOnMouseOver();
  virtual void setupMouseOverImageAndLabel(std::shared_ptr<NSTextField> textField,
                                           const NSAttributedString& attributedTitle,
                                           const NSAttributedString& mouseOverAttributedTitle);
  // Removes the areas that carry a "mode"; other tracking areas stay.
  virtual void removeMouseTracking();

  // State and spoken value in step (1 or 0).
  void setIsOn(bool on);
  virtual void setRadioAccessibility(const std::string& text);
  void hideTooltipForSlideOver(bool hide) override;

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  void mouseEntered(const NSEvent& event) override;
  void mouseExited(const NSEvent& event) override;
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  void draw(NSRect dirtyRect) override;
  void viewDidChangeEffectiveAppearance() override;
  std::optional<std::string> accessibilityLabel() const override;
  void setToolTip(std::optional<std::string> toolTip) override;
  void viewDidUnhide() override;

private:
  void setDefaults();
  void installTracking(std::map<std::string, std::any> userInfo);

  PassthroughSubject<void> pressed_;
  PassthroughSubject<bool> focusChange_;
  PassthroughSubject<void> downArrowPressed_;
  PassthroughSubject<void> leftArrowPressed_;
  PassthroughSubject<void> rightArrowPressed_;
  PassthroughSubject<void> upArrowPressed_;
  PassthroughSubject<void> tabPressed_;
  PassthroughSubject<void> backTabPressed_;
  PassthroughSubject<void> effectiveAppearanceChanged_;
  bool isRTOL_ = false;
  bool useBasicFocusMe_ = false;
  bool acceptsFirst_ = true;
  bool overrideTabHandling_ = false;
  bool overrideArrowHandling_ = false;
  std::shared_ptr<Timer> pendingTimer_;
  // Watches for a key while a single click waits for a possible second one.
  std::shared_ptr<void> pendingKeyMonitor_;
  bool haveMouseDown_ = false;
  NSAttributedString nonHighlightedAttributedTitle_;
  NSAttributedString mouseOverAttributedTitle_;
  bool circleBehindImage_ = false;
  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> backgroundColor_;
  bool haveKeyDown_ = false;
  std::shared_ptr<CALayer> externalBorder_;
  PassthroughSubject<void> enteredTrackingArea_;
  PassthroughSubject<NSPoint> leftTrackingArea_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  std::optional<std::string> savedTooltip_;
};
