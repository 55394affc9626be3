// Location texts as links, bookmarks and stored highlights carry them, read against a
// demo book (an EPUB with a table of contents and a page list) and against a PDF's pages,
// and the page label and chapter found at what they name.
#include "support/FuzzDemoBook.h"
#include "support/FuzzInput.h"

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <cstdlib>

namespace {

constexpr std::int32_t pdfPages = 12;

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
  const auto text = FuzzInput::text(data, size);
  const auto& book = FuzzInput::demoBook();
  if (const auto location = JQBookLocation::fromCFI(book.bookId, text)) {
    // What a location writes, it reads back.
    if (location->getCFI().empty() != location->isEmpty() || JQBookLocation::fromCFI(book.bookId, location->getCFI()) != location)
      std::abort();
  }
  if (const auto location = book.parse(text)) {
    if (!book.contains(*location))
      std::abort();
    (void)book.navigation->pageLabelAt(*location);
    (void)book.navigation->chapterTitleAt(*location);
    const auto entry = book.navigation->entryAt(*location);
    if (entry != 0 && !book.navigation->entry(entry))
      std::abort();
  }
  if (const auto page = FixedLayoutBook::parsePdfPageLocation("pdf", text, pdfPages))
    if (page->spineIndex() < 0 || page->spineIndex() >= pdfPages || page->offset() != 0)
      std::abort();
  return 0;
}
