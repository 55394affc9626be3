#include "platform/appkit/accessibility/detail/AccessibleText.h"

#include <algorithm>

namespace detail {

void AccessibleText::selection(int, int* startOffset, int* endOffset) const
{
  *startOffset = 0;
  *endOffset = 0;
}

QString AccessibleText::text(int startOffset, int endOffset) const
{
  const QString all = content();
  const int start = std::clamp(startOffset, 0, int(all.size()));
  const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
  return all.mid(start, end - start);
}

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
  if (boundaryType != QAccessible::LineBoundary && boundaryType != QAccessible::ParagraphBoundary)
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  const QString all = content();
  const int at = offset < 0 ? int(all.size()) : std::min(offset, int(all.size()));
  *startOffset = at == 0 ? 0 : int(all.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
  const auto lineBreak = all.indexOf(QLatin1Char('\n'), at);
  *endOffset = lineBreak < 0 ? int(all.size()) : int(lineBreak) + 1;
  return all.mid(*startOffset, *endOffset - *startOffset);
}

QString AccessibleText::attributes(int offset, int* startOffset, int* endOffset) const
{
  *startOffset = offset;
  *endOffset = offset;
  return {};
}

} // namespace detail
