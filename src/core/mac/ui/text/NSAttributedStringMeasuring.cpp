#include "core/mac/ui/text/NSAttributedStringMeasuring.h"

#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <cmath>
#include <memory>

namespace {

CGFloat lineHeight(const NSAttributedString& string)
{
  std::shared_ptr<NSFont> font;
  string.enumerateAttribute(NSAttributedString::Key::font, NSRange{0, string.length()},
                            [&](const std::any& value, NSRange, bool&) {
                              if (const auto* found = std::any_cast<std::shared_ptr<NSFont>>(&value); found && *found)
                                font = *found;
                            });
  if (!font)
    font = systemFont16();
  return font->boundingRectForFont().height();
}

} // namespace

CGFloat height(const NSAttributedString& string, CGFloat forWidth, CGFloat maxLines)
{
  const CGFloat line = lineHeight(string);
  const CGFloat limit = maxLines > 0 ? (std::round(line) + 1) * maxLines : 0;
  return string.boundingRect({forWidth, limit}, NSStringDrawingUsesLineFragmentOrigin).height();
}

long numberOfLines(const NSAttributedString& string, CGFloat forWidth)
{
  const CGFloat line = lineHeight(string);
  // No face in use has a zero box; a zero line height counts no lines.
  if (line <= 0)
    return 0;
  return static_cast<long>(height(string, forWidth, 0) / line);
}

TextMeasures measure(const NSAttributedString& string, CGFloat forWidth, CGFloat maxLines)
{
  const CGFloat line = lineHeight(string);
  TextMeasures result;
  result.height = string.boundingRect({forWidth, 0}, NSStringDrawingUsesLineFragmentOrigin).height();
  result.lines = line > 0 ? static_cast<long>(result.height / line) : 0;
  // A cap drops only the lines that end below it: a text that ends above it is laid
  // out line for line as without one.
  const CGFloat limit = maxLines > 0 ? (std::round(line) + 1) * maxLines : 0;
  result.cappedHeight = limit <= 0 || result.height <= limit
                            ? result.height
                            : string.boundingRect({forWidth, limit}, NSStringDrawingUsesLineFragmentOrigin).height();
  return result;
}
