// Printing over the generated book with about 2,000 printed pages: a 50-page job from
// Print to the print panel (the page images made and fetched one by one; beside the
// same pages' text drawn by bare text documents and encoded, one page at a time), and one
// keystroke in the print page's to field over 2,000 labels. Each reports its plainest
// baseline, measured in the same run, and the ratio.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/PrintPages.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* labelsBookId = "9791000900002";

struct PrintedBook {
  PrintedBook() : bench(fixtureLibrary, "contents")
  {
    registerUIKitScenes();
    registerPrintScenes();
    book = LexivaneLibraryService().getBook(labelsBookId);
    if (!book)
      return;
    awaitVoid(book->download(nullptr));
    if (const auto pages = await(book->getPageLabels()))
      for (const auto& token : pages->tokens())
        labels.push_back(pages->getPageLabel(token));
    model = std::make_shared<BookViewModel>(book);
  }
  bool ready() const { return book && labels.size() > 1900; }

  BenchSession bench;
  std::shared_ptr<Book> book;
  std::shared_ptr<BookViewModel> model;
  std::vector<std::string> labels;
};

PrintedBook& fixture()
{
  static PrintedBook book;
  return book;
}

// The plainest print: each page's text, from its page-list entry to the next, laid out
// by a bare text document at the printed width, drawn on a page of the same pixels and
// encoded as PNG, one page after another.
struct PlainPages {
  PlainPages(const BookText& text, const std::string& first, const std::string& last)
  {
    const auto& pages = text.navigation->pages;
    bool printing = false;
    for (std::size_t index = 0; index + 1 < pages.size(); ++index) {
      printing = printing || pages[index].label == first;
      const auto& from = pages[index].location;
      const auto& to = pages[index + 1].location;
      if (!printing || !from)
        continue;
      const auto* chapter = text.chapter(from->spineIndex());
      const auto end = to && to->spineIndex() == from->spineIndex() ? to->offset() : std::int64_t(chapter->text.size());
      texts.push_back(QString::fromStdU16String(chapter->text.substr(std::size_t(from->offset()),
                                                                     std::size_t(std::max<std::int64_t>(end - from->offset(), 0)))));
      if (pages[index].label == last)
        break;
    }
  }
  std::size_t print() const
  {
    std::size_t bytes = 0;
    for (const auto& pageText : texts) {
      QTextDocument document;
      document.setPlainText(pageText);
      document.setTextWidth(PrintPages::pageWidth - 150);
      QImage page(PrintPages::pageWidth, PrintPages::pageHeight, QImage::Format_RGB32);
      page.fill(Qt::white);
      {
        QPainter painter(&page);
        painter.translate(75, 75);
        document.drawContents(&painter);
      }
      QBuffer png;
      png.open(QIODevice::WriteOnly);
      page.save(&png, "PNG");
      bytes += std::size_t(png.size());
    }
    return bytes;
  }
  std::vector<QString> texts;
};

// Runs the main queue (and the workers' results) until the print panel has been shown.
void untilPanel(std::size_t jobsBefore)
{
  while (PrintTarget::jobs().size() == jobsBefore) {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    if (PrintTarget::jobs().size() == jobsBefore)
      std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

void BM_FiftyPageJobToThePrintPanel(benchmark::State& state)
{
  auto& printed = fixture();
  if (!printed.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  PrintTarget::printToImages();
  auto coordinator = std::make_shared<PrintCoordinator>(printed.model, nullptr, PrintCoordinator::PageLabels{});
  const std::string& first = printed.labels[100];
  const std::string& last = printed.labels[149];
  for (auto _ : state) {
    PrintTarget::pressCancel();
    const auto before = PrintTarget::jobs().size();
    coordinator->printPages(first, last);
    untilPanel(before);
  }
  const auto text = await(std::dynamic_pointer_cast<JQBook>(printed.book)->loadText());
  const PlainPages plain(*text, first, last);
  if (plain.texts.size() != 50) {
    state.SkipWithError("the plain print did not find the fifty pages");
    return;
  }
  runBaseline(state, [&] { benchmark::DoNotOptimize(plain.print()); });
}
BENCHMARK(BM_FiftyPageJobToThePrintPanel)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeInTheToFieldOver2000Labels(benchmark::State& state)
{
  auto& printed = fixture();
  if (!printed.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  auto storyboard = make<NSStoryboard>("Print");
  auto page = instantiateControllerOrFail<PercentBasedPrintViewController>(*storyboard);
  page->loadViewIfNeeded();
  auto coordinator = std::make_shared<PrintCoordinator>(printed.model, nullptr, PrintCoordinator::PageLabels{});
  const auto& labels = printed.labels;
  page->populate(std::nullopt, printed.model, coordinator, nullptr, labels);
  const auto field = page->toTextField();
  std::size_t n = 0;
  for (auto _ : state) {
    field->setStringValue(labels[(1000 + n++ * 37) % labels.size()]);
    page->toPagesChanged({});
  }
  std::size_t m = 0;
  runBaseline(state, [&] {
    // Both fields looked up, then the new index found: three scans of the labels.
    const std::string& typed = labels[(1000 + m++ * 37) % labels.size()];
    auto from = std::find(labels.begin(), labels.end(), labels.front());
    auto to = std::find(labels.begin(), labels.end(), typed);
    auto index = std::find(labels.begin(), labels.end(), typed);
    benchmark::DoNotOptimize(from);
    benchmark::DoNotOptimize(to);
    benchmark::DoNotOptimize(index);
  });
}
BENCHMARK(BM_KeystrokeInTheToFieldOver2000Labels)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
