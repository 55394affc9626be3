#include "platform/foundation/TruncateGraphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Making a break iterator reads ICU's rules; one per thread is kept and reused.
icu::BreakIterator* characterIterator()
{
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return iterator.get();
}

} // namespace

std::string truncateGraphemes(std::string_view text, std::size_t count)
{
  // A character is at least one byte.
  if (text.size() <= count)
    return std::string(text);
  icu::BreakIterator* graphemes = characterIterator();
  if (!graphemes)
    return std::string(text);

  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status))
    return std::string(text);
  graphemes->setText(utext, status);
  // Offsets of a UTF-8 UText are byte offsets into the text.
  std::size_t end = text.size();
  if (U_SUCCESS(status)) {
    int32_t boundary = graphemes->first();
    for (std::size_t taken = 0; taken < count && boundary != icu::BreakIterator::DONE; ++taken)
      boundary = graphemes->next();
    if (boundary != icu::BreakIterator::DONE)
      end = static_cast<std::size_t>(boundary);
  }
  utext_close(utext);
  return std::string(text.substr(0, end));
}
