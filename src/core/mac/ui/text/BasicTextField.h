#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldDelegate.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class NSColor;

// The label and one-line entry field of the kit. It is its own delegate, which feeds
// `text`, `textChanged`, `textEnterPressed` and `editCanceled` (an owner that installs
// another delegate silences them). A click presses as on the base view; layer border
// colour, width and radius are properties; Return and Escape are taken from the field
// editor only under their override flags.
class BasicTextField : public NSTextField, public NSTextFieldDelegate, public RotorItemProtocol {
public:
  explicit BasicTextField(NSRect frame = {});
  explicit BasicTextField(const NSCoder& coder);
  // A read-only label: neither editable nor selectable, without border, bezel or
  // background; it still presses on a click.
  static std::shared_ptr<BasicTextField> label(NSRect frame = {});
  void didMake() override;

  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  // The platform's answer each time accessibility asks whether the field is focused.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  const PassthroughSubject<void>& pressed() const { return pressed_; }

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override;

  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  virtual void setBorderColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  virtual void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(CGFloat width);

  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();
  virtual bool containsWindowPoint(NSPoint point) const;

  const PassthroughSubject<void>& textEnterPressed() const { return textEnterPressed_; }
  const PassthroughSubject<void>& textChanged() const { return textChanged_; }
  const PassthroughSubject<void>& editCanceled() const { return editCanceled_; }
  const PassthroughSubject<std::string>& text() const { return text_; }
  bool overrideEscapeHandling() const { return overrideEscapeHandling_; }
  void setOverrideEscapeHandling(bool value) { overrideEscapeHandling_ = value; }
  bool overrideEnterHandling() const { return overrideEnterHandling_; }
  void setOverrideEnterHandling(bool value) { overrideEnterHandling_ = value; }

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool isAccessibilityFocused() const override;
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  void draw(NSRect dirtyRect) override;
  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;

  // Its own delegate.
  void controlTextDidChange(const Notification& notification) override;
  bool controlTextShouldBeginEditing(NSControl& control, NSText& fieldEditor) override;
  bool controlTextShouldEndEditing(NSControl& control, NSText& fieldEditor) override;
  bool control(NSControl& control, NSText& textView, const std::string& doCommandBy) override;

private:
  void setDefaults();
  void publishText();

  bool acceptsFirst_ = true;
  PassthroughSubject<bool> focusChange_;
  PassthroughSubject<void> pressed_;
  std::shared_ptr<NSColor> borderColor_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  PassthroughSubject<void> textEnterPressed_;
  PassthroughSubject<void> textChanged_;
  PassthroughSubject<void> editCanceled_;
  PassthroughSubject<std::string> text_;
  bool overrideEscapeHandling_ = false;
  bool overrideEnterHandling_ = false;
};
