#include "platform/lexivane/demo/DemoBook.h"

#include <algorithm>
#include <cctype>
#include <string_view>

bool DemoBook::isPdf() const
{
  constexpr std::string_view suffix = ".pdf";
  if (file.size() < suffix.size())
    return false;
  return std::equal(suffix.begin(), suffix.end(), file.end() - suffix.size(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}
