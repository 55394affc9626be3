// A book's study questions as the service describes them (the "askwyn" record of a book
// in service.json): read as the demo service reads them, made into the framework's sets,
// each set placed in a demo book as the reader places its icon, and each set's place as
// its question page sends it back to the reader ("goToCFI").
#include "support/FuzzDemoBook.h"
#include "support/FuzzInput.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynPanelViewController.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoServiceError.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"

#include <cstdlib>

namespace {

void place(const std::string& cfi)
{
  const auto& book = FuzzInput::demoBook();
  if (const auto location = book.parse(cfi))
    if (!book.contains(*location))
      std::abort();
  (void)JQBookLocation::fromCFI(book.bookId, cfi);
  // What the question page may send back is a location of the book, or nothing.
  if (AskwynPanelViewController::isValidCFI(cfi) && (cfi.size() > 2048 || !cfi.starts_with("epubcfi(/")))
    std::abort();
}

} // namespace

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  (void)FuzzInput::demoBook();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  DemoBook::Askwyn askwyn;
  try {
    askwyn = DemoService::readAskwyn(FuzzInput::text(data, size));
  } catch (const DemoServiceError&) {
    return 0;
  }
  std::vector<JQAskwynEnrichmentCollection::Set> sets;
  std::map<std::int32_t, std::int32_t> states;
  for (const auto& set : askwyn.sets) {
    sets.push_back({set.id, set.type, set.subType, set.contentsCount, set.location});
    states[static_cast<std::int32_t>(sets.size())] = set.contentsCount % 4;
  }
  const JQAskwynEnrichmentCollection collection(std::move(sets));
  const JQAskwynEnrichmentStatusCollection status(states);
  if (collection.count() != static_cast<std::int32_t>(askwyn.sets.size()))
    std::abort();
  for (const auto token : collection.tokens()) {
    if (collection.getId(token).empty())
      std::abort();
    (void)collection.getType(token);
    (void)collection.getSubType(token);
    (void)collection.getContentsCount(token);
    (void)status.getState(token);
    place(collection.getBookLocationCFI(token));
  }
  return 0;
}
