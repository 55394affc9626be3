#include "core/mac/controllers/Home Redesign/Search/ResultsCountText.h"

#include "platform/foundation/Localization.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/StringFormat.h"

std::string resultsCountText(long count)
{
  if (count == 1)
    return NSLocalizedString("1 Result");
  NumberFormatter formatter;
  formatter.numberStyle = NumberFormatter::Style::decimal;
  const auto number = formatter.string(static_cast<double>(count));
  return number ? String::format(NSLocalizedString("%@ results"), *number) : std::string();
}
