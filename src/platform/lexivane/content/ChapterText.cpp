#include "platform/lexivane/content/ChapterText.h"

#include "platform/lexivane/content/TextCoding.h"

#include <algorithm>

std::string ChapterText::textBetween(std::int64_t start, std::int64_t end) const
{
  start = std::clamp<std::int64_t>(start, 0, length());
  end = std::clamp<std::int64_t>(end, start, length());
  return TextCoding::utf8(std::u16string_view(text).substr(static_cast<std::size_t>(start),
                                                            static_cast<std::size_t>(end - start)));
}
