#include "platform/appkit/controls/NSTextFieldDelegate.h"

void NSControlTextEditingDelegate::controlTextDidBeginEditing(const Notification&) {}
void NSControlTextEditingDelegate::controlTextDidChange(const Notification&) {}
void NSControlTextEditingDelegate::controlTextDidEndEditing(const Notification&) {}
bool NSControlTextEditingDelegate::controlTextShouldBeginEditing(NSControl&, NSText&) { return true; }
bool NSControlTextEditingDelegate::controlTextShouldEndEditing(NSControl&, NSText&) { return true; }
bool NSControlTextEditingDelegate::control(NSControl&, NSText&, const std::string&) { return false; }
