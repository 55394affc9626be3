#include "platform/foundation/LocalizedCompare.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/MainThread.h"

#include <unicode/coll.h>

#include <map>
#include <memory>
#include <string>

namespace {

icu::Collator* collatorFor(const std::string& identifier)
{
  // One collator per locale; they are only used on the main thread.
  static std::map<std::string, std::unique_ptr<icu::Collator>> collators;
  auto& slot = collators[identifier];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Collator::createInstance(icu::Locale(identifier.c_str()), status));
    if (U_FAILURE(status) || !slot)
      return nullptr;
    // Secondary strength: letter case does not decide, accents do; digits by value.
    slot->setStrength(icu::Collator::SECONDARY);
    slot->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  }
  return slot.get();
}

} // namespace

ComparisonResult localizedStandardCompare(std::string_view lhs, std::string_view rhs)
{
  assertMainThread("localizedStandardCompare");
  icu::Collator* collator = collatorFor(Locale::current().identifier());
  if (!collator)
    return lhs < rhs ? ComparisonResult::orderedAscending
                     : (lhs == rhs ? ComparisonResult::orderedSame : ComparisonResult::orderedDescending);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compareUTF8(
      icu::StringPiece(lhs.data(), static_cast<int32_t>(lhs.size())),
      icu::StringPiece(rhs.data(), static_cast<int32_t>(rhs.size())), status);
  if (result == UCOL_LESS)
    return ComparisonResult::orderedAscending;
  if (result == UCOL_GREATER)
    return ComparisonResult::orderedDescending;
  return ComparisonResult::orderedSame;
}
