#include "platform/foundation/CanonicalEquivalence.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

bool isAscii(std::string_view text)
{
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString normalized(std::string_view text, const icu::Normalizer2& form)
{
  UErrorCode status = U_ZERO_ERROR;
  const auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
  auto result = form.normalize(source, status);
  return U_SUCCESS(status) ? result : source;
}

} // namespace

namespace String {

bool canonicallyEqual(std::string_view a, std::string_view b)
{
  if (a == b)
    return true;
  // Two different ASCII texts are never equivalent; most page labels are ASCII.
  if (isAscii(a) && isAscii(b))
    return false;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* form = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !form)
    return false;
  return normalized(a, *form) == normalized(b, *form);
}

} // namespace String
