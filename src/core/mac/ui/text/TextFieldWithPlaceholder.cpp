#include "core/mac/ui/text/TextFieldWithPlaceholder.h"

void TextFieldWithPlaceholder::draw(NSRect dirtyRect)
{
  BasicTextField::draw(dirtyRect);
  if (!customColorPlaceholderString_ || customColorPlaceholderString_->empty() || !stringValue().empty())
    return;
  const NSAttributedString placeholder(*customColorPlaceholderString_, placeholderAttributes_);
  const NSSize size = placeholder.size();
  const NSRect b = bounds();
  placeholder.draw(NSPoint{b.midX() - size.width * 0.5, b.midY() - size.height * 0.5});
}

void TextFieldWithPlaceholder::textDidChange(const Notification& notification)
{
  BasicTextField::textDidChange(notification);
  draw(bounds());
}
