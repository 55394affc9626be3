#include "platform/lexivane/books/JQBookTextRange.h"

#include <utility>

JQBookTextRange::JQBookTextRange(JQBookLocation start, JQBookLocation end, std::int32_t kind)
    : start_(std::move(start)), end_(std::move(end)), kind_(kind)
{
}

std::string JQBookTextRange::getCFI() const
{
  if (start_.spineIndex() != end_.spineIndex() || start_.bookId() != end_.bookId())
    return start_.getCFI() + "|" + end_.getCFI();
  return "epubcfi(/6/" + std::to_string(2 * (static_cast<std::int64_t>(start_.spineIndex()) + 1)) + "[" +
         start_.idref() + "]!/4,:" + std::to_string(start_.offset()) + ",:" + std::to_string(end_.offset()) + ")";
}
