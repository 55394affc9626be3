#pragma once

#include "core/mac/ui/text/BasicTextField.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <optional>
#include <string>

// Draws its own placeholder, with the owner's attributes, centred both ways in its
// bounds while the field is empty, focused or not.
class TextFieldWithPlaceholder : public BasicTextField {
public:
  using BasicTextField::BasicTextField;

  const std::optional<std::string>& customColorPlaceholderString() const { return customColorPlaceholderString_; }
  void setCustomColorPlaceholderString(std::optional<std::string> placeholder)
  {
    customColorPlaceholderString_ = std::move(placeholder);
  }
  const NSAttributedString::Attributes& placeholderAttributes() const { return placeholderAttributes_; }
  void setPlaceholderAttributes(NSAttributedString::Attributes attributes)
  {
    placeholderAttributes_ = std::move(attributes);
  }

  void draw(NSRect dirtyRect) override;
  // Redraws at once, so that the placeholder goes with the first character typed and
  // comes back when the text is cleared.
  void textDidChange(const Notification& notification) override;

private:
  std::optional<std::string> customColorPlaceholderString_;
  NSAttributedString::Attributes placeholderAttributes_;
};
