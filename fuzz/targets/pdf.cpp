// A PDF book as the fixed-page presentation loads it: its pages measured, the first ones
// drawn and searched, and its text read for locations and search. The PDF parser itself
// is Qt's; what is ours is surviving whatever it answers.
#include "support/FuzzInput.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include <QPdfDocument>

#include <algorithm>
#include <cstdlib>

// Set up before the first input, so that its time is not counted against the input. The
// PDF library lives while any document does: one kept open for the whole run spares
// each input the library's start (which looks through every font of the system).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  FuzzInput::start();
  static const auto* const keepsTheLibrary = new QPdfDocument;
  (void)keepsTheLibrary;
  return 0;
}

namespace {

void showPages(const std::string& file)
{
  const auto book = FixedLayoutBook::open("pdf", file, FixedLayoutBook::Format::pdf);
  if (book->pageCount() < 1)
    std::abort();
  const auto query = TextSearch::foldQuery("the");
  for (std::int32_t index = 0; index < std::min(book->pageCount(), 2); ++index) {
    (void)book->pageSize(index);
    if (book->pageIndex(book->location(index)) != index)
      std::abort();
    (void)book->pages().render(index, QSize(48, 64));
    (void)book->pages().find(index, query);
  }
}

void readText(const std::string& file)
{
  const auto text = PdfText::read(file, "pdf");
  if (text->spineCount() < 1)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto file = FuzzInput::asFile(data, size, "book.pdf");
  // The pages and the text each load the document, nearly all of a run's time: an input
  // goes one way, by its length (so that a finding replays alike), and runs twice as often.
  try {
    if (size % 2 == 0)
      showPages(file);
    else
      readText(file);
  } catch (const FixedLayoutBook::Unreadable&) {
  }
  return 0;
}
