#include "platform/foundation/CaseMapping.h"

#include <QString>

namespace String {

std::string lowercased(std::string_view text)
{
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

std::string asciiLowercased(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

} // namespace String
