#include "platform/foundation/CaseMapping.h"

#include <QString>

namespace String {

std::string lowercased(std::string_view text)
{
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

} // namespace String
