#include "platform/lexivane/content/BookPrinting.h"

#include "platform/foundation/PrivateStorage.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/content/BookImages.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/PdfText.h"
#include "platform/lexivane/content/PrintPages.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <deque>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Pages rendered at once: as many as the worker pool runs.
constexpr std::size_t pagesAtOnce = 4;

std::vector<PrintPages::Entry> entriesOf(const BookText& text)
{
  std::vector<PrintPages::Entry> entries;
  if (text.navigation)
    for (const auto& page : text.navigation->pages)
      entries.push_back({page.label, page.location});
  return entries;
}

// Written aside, then renamed, so that the print job never reads half a page.
void writePage(const fs::path& file, const std::vector<std::uint8_t>& png)
{
  std::error_code error;
  if (!PrivateStorage::writeFile(file, {reinterpret_cast<const char*>(png.data()), png.size()}, error))
    throw LexivaneError::storageFailure("The print page " + file.string() + " cannot be written: " + error.message());
}

void makeFolder(const fs::path& folder)
{
  std::error_code error;
  PrivateStorage::makeFolder(folder, error);
  if (error)
    throw LexivaneError::storageFailure("The print folder " + folder.string() + " cannot be made: " + error.message());
}

fs::path pageFile(const fs::path& folder, std::size_t position)
{
  return folder / (std::to_string(position + 1) + ".png");
}

fs::path renderPage(std::shared_ptr<const BookText> text, std::shared_ptr<const std::vector<PrintPages::Entry>> entries,
                    std::size_t position, fs::path folder)
{
  makeFolder(folder);
  std::unique_ptr<ZipContainer> container;
  std::vector<std::string> manifest;
  // A picture that cannot be read leaves its place blank; the page still prints.
  const auto images = [&](const std::string& path) -> std::shared_ptr<JQImage> {
    try {
      if (!container)
        container = std::make_unique<ZipContainer>(text->file);
      return BookImages::load(*container, manifest, text.get(), path, text->bookId, 0);
    } catch (const std::exception&) {
      return nullptr;
    }
  };
  const auto& entry = (*entries)[position];
  const auto png = PrintPages::render(*text, entry.location, PrintPages::endOf(*entries, position), images);
  auto file = pageFile(folder, position);
  writePage(file, png);
  return file;
}

// A PDF's page i is its page list's entry i.
fs::path renderPdfPage(const std::string& pdf, std::size_t position, const fs::path& folder)
{
  makeFolder(folder);
  std::vector<std::uint8_t> png;
  try {
    png = PdfText::printPage(pdf, static_cast<std::int32_t>(position));
  } catch (const FixedLayoutBook::Unreadable& unreadable) {
    throw LexivaneError::invalidArgument(std::string("The page cannot be printed: ") + unreadable.what());
  }
  auto file = pageFile(folder, position);
  writePage(file, png);
  return file;
}

} // namespace

namespace BookPrinting {

Task<std::vector<JQPrintPageRecord>> print(Task<std::shared_ptr<const BookText>> loading, std::string folder,
                                           std::string fromLabel, std::string toLabel)
{
  const auto text = co_await std::move(loading);
  const auto entries = std::make_shared<const std::vector<PrintPages::Entry>>(entriesOf(*text));
  const auto [first, last] = PrintPages::range(*entries, fromLabel, toLabel);
  // A few pages render at once, each on a worker of its own, and are taken in order.
  std::deque<Task<fs::path>> rendering;
  auto next = first;
  std::vector<JQPrintPageRecord> records;
  for (auto position = first; position <= last; ++position) {
    while (next <= last && rendering.size() < pagesAtOnce) {
      Task<>::checkCancellation();
      rendering.push_back(runOnWorker([text, entries, next, folder] { return renderPage(text, entries, next, folder); }));
      ++next;
    }
    Task<>::checkCancellation();
    // A named task: g++ 12 destroys a temporary inside co_await twice.
    auto page = std::move(rendering.front());
    rendering.pop_front();
    const auto file = co_await std::move(page);
    records.push_back({URL::fileURL(file.string()).absoluteString(), (*entries)[position].label});
  }
  co_return records;
}

Task<std::vector<JQPrintPageRecord>> printPdf(std::string file, std::string bookId, std::string folder,
                                              std::string fromLabel, std::string toLabel)
{
  auto reading = runOnWorker([file, bookId] {
    std::vector<PrintPages::Entry> entries;
    try {
      for (auto& page : PdfText::navigation(file, bookId).pages)
        entries.push_back({std::move(page.label), std::move(page.location)});
    } catch (const FixedLayoutBook::Unreadable& unreadable) {
      throw LexivaneError::invalidArgument(std::string("The book cannot be printed: ") + unreadable.what());
    }
    return entries;
  });
  const auto entries = co_await std::move(reading);
  const auto [first, last] = PrintPages::range(entries, fromLabel, toLabel);
  std::vector<JQPrintPageRecord> records;
  // One page at a time: pages of a PDF are drawn by one library that serialises them anyway.
  for (auto position = first; position <= last; ++position) {
    Task<>::checkCancellation();
    auto page = runOnWorker([file, position, folder] { return renderPdfPage(file, position, folder); });
    const auto written = co_await std::move(page);
    records.push_back({URL::fileURL(written.string()).absoluteString(), entries[position].label});
  }
  co_return records;
}

} // namespace BookPrinting
