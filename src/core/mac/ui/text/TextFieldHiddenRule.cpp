#include "core/mac/ui/text/TextFieldHiddenRule.h"

#include "platform/appkit/controls/NSTextField.h"

void installTextFieldHiddenRule()
{
  NSTextField::setHiddenHook([](NSTextField& field, bool hidden) {
    if (hidden)
      field.setAccessibilityRole("");
    else
      field.setAccessibilityRole(field.isEditable() ? NSAccessibilityTextFieldRole : NSAccessibilityStaticTextRole);
  });
}
