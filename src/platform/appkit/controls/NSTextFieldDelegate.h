#pragma once

#include <string>

class NSControl;
class NSText;
struct Notification;

// What a control with editable text tells its delegate, in this order for one edit:
// the first change asks controlTextShouldBeginEditing (false drops the change), then
// controlTextDidBeginEditing, the change, controlTextDidChange; later changes only
// controlTextDidChange; ending asks controlTextShouldEndEditing (false keeps editing),
// then controlTextDidEndEditing with the text movement.
//
// Notifications carry the control (a std::shared_ptr<NSObject>) as their object, and
// in their user info the field editor (NSFieldEditor) and, when ending, the movement
// (NSTextMovement, a long).
class NSControlTextEditingDelegate {
public:
  virtual ~NSControlTextEditingDelegate() = default;
  virtual void controlTextDidBeginEditing(const Notification& notification);
  virtual void controlTextDidChange(const Notification& notification);
  virtual void controlTextDidEndEditing(const Notification& notification);
  virtual bool controlTextShouldBeginEditing(NSControl& control, NSText& fieldEditor);
  virtual bool controlTextShouldEndEditing(NSControl& control, NSText& fieldEditor);
  // Key commands ("insertNewline:", "cancelOperation:", "insertTab:", "moveUp:", ...)
  // before the field editor acts on them; true means handled.
  virtual bool control(NSControl& control, NSText& textView, const std::string& doCommandBy);
};

class NSTextFieldDelegate : public NSControlTextEditingDelegate {};
