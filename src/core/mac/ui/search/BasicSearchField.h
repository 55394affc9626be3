#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSSearchField.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class NSColor;

// The kit's search field: paints its own background, border and corners on its layer
// and, as its own delegate, turns editing into `textChanged` and `editCanceled` (an
// owner that installs another delegate silences both). The events carry no text;
// subscribers read stringValue().
class BasicSearchField : public NSSearchField, public NSSearchFieldDelegate, public RotorItemProtocol {
public:
  explicit BasicSearchField(NSRect frame = {});
  explicit BasicSearchField(const NSCoder& coder);
  void didMake() override;

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override;

  std::shared_ptr<NSColor> borderColor() const { return borderColor_; }
  // The two colours reach an existing layer at once but do not make one.
  virtual void setBorderColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> myBackgroundColor() const { return myBackgroundColor_; }
  virtual void setMyBackgroundColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  virtual void setCornerRadius(CGFloat radius);
  CGFloat borderWidth() const { return borderWidth_; }
  virtual void setBorderWidth(CGFloat width);
  const PassthroughSubject<void>& textChanged() const { return textChanged_; }
  const PassthroughSubject<void>& editCanceled() const { return editCanceled_; }

  void updateLayer() override;
  void draw(NSRect dirtyRect) override;

  // Its own delegate.
  void controlTextDidChange(const Notification& notification) override;
  bool controlTextShouldBeginEditing(NSControl& control, NSText& fieldEditor) override;
  bool controlTextShouldEndEditing(NSControl& control, NSText& fieldEditor) override;
  bool control(NSControl& control, NSText& textView, const std::string& doCommandBy) override;

private:
  void setDefaults();

  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> myBackgroundColor_;
  CGFloat cornerRadius_ = 0;
  CGFloat borderWidth_ = 0;
  PassthroughSubject<void> textChanged_;
  PassthroughSubject<void> editCanceled_;
};

// The field of the shared search box: `focusChange` carries true when the field is
// clicked or asked to become first responder (even when refused); it never carries
// false.
class FocusEventSearchField : public BasicSearchField {
public:
  using BasicSearchField::BasicSearchField;

  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

  void mouseDown(const NSEvent& event) override;
  bool becomeFirstResponder() override;

private:
  PassthroughSubject<bool> focusChange_;
};

// The field of the library search header: `becameFirst` each time it is asked to
// become first responder.
class ClosePanelSearchField : public BasicSearchField {
public:
  using BasicSearchField::BasicSearchField;

  const PassthroughSubject<void>& becameFirst() const { return becameFirst_; }

  bool becomeFirstResponder() override;

private:
  PassthroughSubject<void> becameFirst_;
};
