#pragma once

#include "platform/appkit/controls/NSCell.h"
#include "platform/appkit/views/NSView.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSFont;
class NSText;

inline const std::string NSControlTextDidBeginEditingNotification = "NSControlTextDidBeginEditingNotification";
inline const std::string NSControlTextDidChangeNotification = "NSControlTextDidChangeNotification";
inline const std::string NSControlTextDidEndEditingNotification = "NSControlTextDidEndEditingNotification";
// User-info key of the text-editing notifications: the field editor.
inline const std::string NSFieldEditorUserInfoKey = "NSFieldEditor";

// A view drawn by its cell that sends an action. Values, font and alignment are the
// cell's. isEnabled is the kit's own flag: a disabled control still receives events
// (its overrides run and check it), but draws dimmed and sends no action.
class NSControl : public NSView {
public:
  explicit NSControl(NSRect frame = {});
  explicit NSControl(const NSCoder& coder);
  ~NSControl() override;

  // A control keeps its presses.
  bool mouseDownCanMoveWindow() const override { return false; }

  std::shared_ptr<NSCell> cell() const { return cell_; }
  virtual void setCell(std::shared_ptr<NSCell> cell);

  bool isEnabled() const { return cell_->isEnabled(); }
  virtual void setEnabled(bool enabled);
  std::shared_ptr<NSObject> target() const { return target_.lock(); }
  void setTarget(const std::shared_ptr<NSObject>& target) { target_ = target; }
  const std::optional<std::string>& action() const { return action_; }
  void setAction(std::optional<std::string> action) { action_ = std::move(action); }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // Sends the action to the target, or along the responder chain when there is none
  // (see setActionSender). False when nothing took it.
  bool sendAction(const std::optional<std::string>& action, const std::shared_ptr<NSObject>& to);
  // Acts as a click would: highlight, state change where the control has one, action.
  virtual void performClick(const std::any& sender);
  // A press by an assistive technology: a click while enabled.
  bool accessibilityPerformPress() override;

  std::string stringValue() const { return cell_->stringValue(); }
  virtual void setStringValue(std::string value) { cell_->setStringValue(std::move(value)); }
  NSAttributedString attributedStringValue() const { return cell_->attributedStringValue(); }
  virtual void setAttributedStringValue(NSAttributedString value) { cell_->setAttributedStringValue(std::move(value)); }
  std::any objectValue() const { return cell_->objectValue(); }
  void setObjectValue(const std::any& value) { cell_->setObjectValue(value); }
  int intValue() const { return cell_->intValue(); }
  void setIntValue(int value) { cell_->setIntValue(value); }
  double doubleValue() const { return cell_->doubleValue(); }
  void setDoubleValue(double value) { cell_->setDoubleValue(value); }
  float floatValue() const { return cell_->floatValue(); }
  void setFloatValue(float value) { cell_->setFloatValue(value); }
  std::shared_ptr<NSFont> font() const { return cell_->font(); }
  void setFont(std::shared_ptr<NSFont> font) { cell_->setFont(std::move(font)); }
  NSTextAlignment alignment() const { return cell_->alignment(); }
  void setAlignment(NSTextAlignment alignment) { cell_->setAlignment(alignment); }
  NSLineBreakMode lineBreakMode() const { return cell_->lineBreakMode(); }
  void setLineBreakMode(NSLineBreakMode mode) { cell_->setLineBreakMode(mode); }
  NSControlSize controlSize() const { return cell_->controlSize(); }
  void setControlSize(NSControlSize size) { cell_->setControlSize(size); }

  bool refusesFirstResponder() const { return refusesFirstResponder_; }
  void setRefusesFirstResponder(bool refuses) { refusesFirstResponder_ = refuses; }
  // The field editor while the control's text is being edited, else none.
  virtual std::shared_ptr<NSText> currentEditor() const { return nullptr; }
  virtual void validateEditing() {}
  // Makes the frame the size the cell needs.
  virtual void sizeToFit();

  void draw(NSRect dirtyRect) override;
  void drawFocusRingMask() override;
  NSRect focusRingMaskBounds() const override;
  NSSize intrinsicContentSize() const override;
  bool canBecomeKeyView() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  bool isAccessibilityEnabled() const override { return isEnabled(); }

  // How actions without a target travel: NSApplication installs its
  // sendAction(_:to:from:) here; until one is installed, the chain is walked from the
  // key window's first responder (else the control's own window's) up.
  using ActionSender = std::function<bool(const std::string& action, const std::shared_ptr<NSObject>& target,
                                          const std::shared_ptr<NSObject>& sender)>;
  static void setActionSender(ActionSender sender);

protected:
  NSControl(NSRect frame, std::shared_ptr<NSCell> cell);

private:
  std::shared_ptr<NSCell> cell_;
  std::weak_ptr<NSObject> target_;
  std::optional<std::string> action_;
  long tag_ = 0;
  bool continuous_ = false;
  bool refusesFirstResponder_ = false;
};
