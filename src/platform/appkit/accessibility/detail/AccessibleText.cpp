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

QString AccessibleText::attributes(int offset, int* startOffset, int* endOffset) const
{
  *startOffset = offset;
  *endOffset = offset;
  return {};
}

} // namespace detail
