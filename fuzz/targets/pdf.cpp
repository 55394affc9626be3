// A PDF book as the fixed-page presentation loads it: its pages measured, the first ones
// drawn and searched, and its text read for locations and search. The PDF parser itself
// is Qt's; what is ours is surviving whatever it answers.
#include "support/FuzzInput.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include <algorithm>
#include <cstdlib>

// Set up before the first input, so that its time is not counted against the input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto file = FuzzInput::asFile(data, size, "book.pdf");
  try {
    const auto book = FixedLayoutBook::open("pdf", file, FixedLayoutBook::Format::pdf);
    if (book->pageCount() < 1)
      std::abort();
    const auto query = TextSearch::foldQuery("the");
    for (std::int32_t index = 0; index < std::min(book->pageCount(), 3); ++index) {
      const auto size = book->pageSize(index);
      (void)size;
      if (book->pageIndex(book->location(index)) != index)
        std::abort();
      (void)book->pages().render(index, QSize(48, 64));
      (void)book->pages().find(index, query);
    }
  } catch (const FixedLayoutBook::Unreadable&) {
  }
  try {
    const auto text = PdfText::read(file, "pdf");
    (void)text->spineCount();
  } catch (const FixedLayoutBook::Unreadable&) {
  }
  return 0;
}
