#include "platform/appkit/text/NSAttributedStringSearch.h"

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/detail/Utf8Ranges.h"

#include <QString>

NSRange rangeOf(const NSAttributedString& string, const std::string& text, std::size_t from)
{
  const std::string& haystack = string.string();
  if (text.empty() || from > haystack.size())
    return {NSNotFound, 0};
  const QString wide = QString::fromStdString(haystack);
  const QString needle = QString::fromStdString(text);
  const qsizetype found = wide.indexOf(needle, qsizetype(detail::utf16Offset(haystack, from)), Qt::CaseInsensitive);
  if (found < 0)
    return {NSNotFound, 0};
  const std::size_t start = detail::utf8Offset(haystack, std::size_t(found));
  const std::size_t end = detail::utf8Offset(haystack, std::size_t(found + needle.size()));
  return {start, end - start};
}
