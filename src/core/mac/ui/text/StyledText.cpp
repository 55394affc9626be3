#include "core/mac/ui/text/StyledText.h"

#include "platform/appkit/text/NSAttributedString.h"

NSAttributedString styled(const std::string& text, const std::shared_ptr<NSFont>& font,
                          const std::shared_ptr<NSColor>& color)
{
  return NSAttributedString(text, {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}});
}
