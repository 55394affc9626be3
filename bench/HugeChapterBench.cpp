// Books whose one chapter is too large to lay out at once: a paragraph of five million
// characters, twenty megabytes of ordinary paragraphs, and one list and one table of
// three megabytes each (scripts/make-bench-fixtures --huge-chapters). The viewer opens each cold and draws its
// first page, or the page of a place 90 % into the twenty megabytes (a saved place near the
// chapter's end); the rest of the chapter is laid out in slices on later turns of the main
// queue. Reported: the time to that page; the longest turn while the rest is laid out (longest_turn_ms), how long
// that takes in all (rest_s) and the memory the open chapter holds over its text
// (memory_per_text: resident memory added, over the chapter's text as UTF-16). The
// baseline draws the first page of the same text the plainest way: a text document of
// its first 20,000 characters, laid out and drawn by Qt alone.
//
// A huge table's columns: the viewer lays the 3 MB table out in stretches of rows, each in
// the columns of the whole table, found once when its first page is laid out. Reported:
// the time to find them (rows_laid_out: how many of its rows that laid out). The baseline
// is the plainest way to the same columns: the table in one text document, laid out by
// Qt alone.
//
// A far jump: the viewer opened at the huge chapter's start jumps to a place near its end
// (a contents entry, a search hit, the location slider). Reported: the time to that
// page, the longest turn while the rest is laid out, whether the place showed all
// along (place_shown) and how much of the chapter's start the jump laid out
// (laid_out_at_once). The baseline is the plainest way to the same page: one text
// document of the whole chapter, laid out by Qt up to the place, and that page drawn.
// A near jump, to three stretches past what the opening laid out, alike; its baseline's
// document holds the chapter's text up to a page past the place.
//
// Paging back from a far place once the chapter's start has grown to a few stretches
// before it: the pages before the place's stretch are laid out again from further back,
// until the chapter's start meets them. Reported: the longest turn from the first page
// back until the page shown is well before the place (including the turns that lay out
// the rest meanwhile), the most characters of the chapter's start one of those turns laid
// out (most_laid_out_in_a_turn), the pages turned (pages_back) and whether every press
// showed the text just before (no_text_skipped). The baseline is a page turn the plainest way: a
// page of a text document of 20,000 characters laid out and drawn by Qt alone.
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include "Baseline.h"
#include "FrameworkBench.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path books = LEXISHELF_HUGE_CHAPTERS_DIR;
constexpr double viewWidth = 900;
constexpr double viewHeight = 1200;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

long residentKilobytes()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

// A framework session whose side-loaded books are the huge-chapter books.
struct Session {
  Session()
  {
    std::string pattern = (fs::temp_directory_path() / "lexivane-huge-chapter-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    folder = pattern;
    installScheduler();
    LexivaneSession::configureForTesting({(folder / "data").string(), (folder / "cache").string(),
                                          [] { return Date::now(); },
                                          DemoRemoteService::factory(DemoService::shippedDirectory())});
    LexivaneSession::configure(std::make_shared<BenchConfig>(books.string()), true);
    session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    session->applicationStartup();
    library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
  }
  ~Session()
  {
    session.reset();
    LexivaneSession::configureForTesting({});
    fs::remove_all(folder);
  }
  fs::path folder;
  std::shared_ptr<::Session> session;
  LexivaneLibraryService library;
};

Session& session()
{
  static Session made;
  return made;
}

// The first page of the text the plainest way: Qt's text document alone.
void plainFirstPage(const std::u16string& text)
{
  QTextDocument document;
  QFont font("serif");
  font.setPixelSize(18);
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  const auto part = text.substr(0, 20000);
  document.setPlainText(QString(reinterpret_cast<const QChar*>(part.data()), static_cast<qsizetype>(part.size())));
  document.setPageSize(QSizeF(612, viewHeight - 96));
  QImage image(static_cast<int>(viewWidth), static_cast<int>(viewHeight), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, 0, 612, viewHeight - 96);
  painter.setClipRect(context.clip);
  document.documentLayout()->draw(&painter, context);
  benchmark::DoNotOptimize(image.bits());
}

// The page holding the place, the plainest way: Qt's text document of the whole chapter,
// laid out up to the place.
void plainFarPage(const std::u16string& text, std::int64_t place)
{
  QTextDocument document;
  QFont font("serif");
  font.setPixelSize(18);
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setPlainText(QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
  const double pageHeight = viewHeight - 96;
  document.setPageSize(QSizeF(612, pageHeight));
  const auto block = document.findBlock(static_cast<int>(place));
  const auto top = document.documentLayout()->blockBoundingRect(block).top();
  const auto* layout = block.layout();
  const auto line = layout->lineForTextPosition(static_cast<int>(place) - block.position());
  const double page = std::floor((top + (line.isValid() ? line.y() : 0)) / pageHeight);
  QImage image(static_cast<int>(viewWidth), static_cast<int>(viewHeight), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(0, -page * pageHeight);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, page * pageHeight, 612, pageHeight);
  painter.setClipRect(context.clip);
  document.documentLayout()->draw(&painter, context);
  benchmark::DoNotOptimize(image.bits());
}

// `into`: how far into the huge chapter the reader's place is, as a share of its text.
// A viewer just made shown at the bench's page size, paginated; its chapters laid out no
// further than showing it lays them out.
void show(ViewerBookViewController& viewer)
{
  viewer.loadViewIfNeeded();
  ViewerTestHooks::resize(viewer, viewWidth, viewHeight);
  viewer.setContinuousScroll(false);
  viewer.viewWillAppear();
  viewer.viewDidAppear();
}

// The book's viewer at the start of its last, huge chapter, after the title pages.
struct AtHugeChapter {
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<const BookText> text;
  std::int32_t huge;
  const ChapterText& chapter() const { return *text->chapters.back(); }
};

AtHugeChapter openAtHugeChapter(const std::shared_ptr<Book>& book, JQBook& jqBook)
{
  auto viewer = await(ViewerBookViewController::init(book));
  show(*viewer);
  const auto text = jqBook.textNow();
  const auto huge = static_cast<std::int32_t>(text->chapters.size() - 1);
  viewer->navigate(JQBookLocation(book->id(), huge, text->chapters.back()->idref, 0));
  return {std::move(viewer), text, huge};
}

void hugeChapterToPage(benchmark::State& state, const char* file, double into)
{
  auto& made = session();
  const auto book = made.library.getBook(file);
  if (!book) {
    state.SkipWithError("the huge-chapter book is not in the fixtures");
    return;
  }
  const auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  double baseline = 0;
  double longest = 0;
  double rest = 0;
  double perText = 0;
  for (auto _ : state) {
    jqBook->dropContent();
    VirtualScheduler::current().runUntilIdle();
    const long before = residentKilobytes();
    const auto start = Clock::now();
    auto viewer = await(ViewerBookViewController::init(book));
    const long afterText = residentKilobytes();
    show(*viewer);
    // The reader's place in the huge chapter, after the title pages.
    const auto text = jqBook->textNow();
    const auto huge = static_cast<std::int32_t>(text->chapters.size() - 1);
    const auto place = static_cast<std::int64_t>(into * static_cast<double>(text->chapters.back()->text.size()));
    viewer->navigate(JQBookLocation(book->id(), huge, text->chapters.back()->idref, place));
    benchmark::DoNotOptimize(ViewerTestHooks::capture(*viewer).width());
    const auto drawn = Clock::now();
    state.SetIterationTime(seconds(start, drawn));
    // The rest, a turn of the main queue at a time, as the event loop runs them.
    double slowest = 0;
    for (;;) {
      const auto turn = Clock::now();
      if (!VirtualScheduler::current().runNext())
        break;
      slowest = std::max(slowest, seconds(turn, Clock::now()));
    }
    rest += seconds(drawn, Clock::now());
    longest = std::max(longest, slowest);
    std::size_t units = 0;
    for (const auto& chapter : text->chapters)
      units += chapter->text.size();
    perText += static_cast<double>(residentKilobytes() - before) * 1024 / static_cast<double>(units * 2);
    state.counters["characters"] = static_cast<double>(units);
    state.counters["text_memory"] = static_cast<double>(afterText - before) * 1024 / static_cast<double>(units * 2);
    state.counters["pages"] = ViewerTestHooks::chapterPageCount(*viewer);
    const auto plain = Clock::now();
    plainFirstPage(text->chapters.back()->text);
    baseline += seconds(plain, Clock::now());
    viewer.reset();
    VirtualScheduler::current().runUntilIdle();
  }
  reportBaseline(state, baseline);
  state.counters["longest_turn_ms"] = longest * 1000;
  state.counters["rest_s"] = benchmark::Counter(rest, benchmark::Counter::kAvgIterations);
  state.counters["memory_per_text"] = benchmark::Counter(perText, benchmark::Counter::kAvgIterations);
}

void oneParagraphOfFiveMillionCharacters(benchmark::State& state)
{
  hugeChapterToPage(state, "one-paragraph.epub", 0);
}
BENCHMARK(oneParagraphOfFiveMillionCharacters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void chapterOfTwentyMegabytes(benchmark::State& state)
{
  hugeChapterToPage(state, "twenty-megabytes.epub", 0);
}
BENCHMARK(chapterOfTwentyMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void chapterOfTwentyMegabytesOpenedNearItsEnd(benchmark::State& state)
{
  hugeChapterToPage(state, "twenty-megabytes.epub", 0.9);
}
BENCHMARK(chapterOfTwentyMegabytesOpenedNearItsEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void oneListOfThreeMegabytes(benchmark::State& state)
{
  hugeChapterToPage(state, "one-list.epub", 0);
}
BENCHMARK(oneListOfThreeMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void oneTableOfThreeMegabytes(benchmark::State& state)
{
  hugeChapterToPage(state, "one-table.epub", 0);
}
BENCHMARK(oneTableOfThreeMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The table's columns the plainest way: the whole table in one text document, its cells'
// text plain, laid out by Qt at the column's width.
void plainTableColumns(const ChapterText& chapter, double width)
{
  std::vector<const ChapterText::Block*> rows;
  for (const auto& block : chapter.blocks)
    if (block.kind == ChapterText::BlockKind::tableRow)
      rows.push_back(&block);
  QTextDocument document;
  QFont font("serif");
  font.setPixelSize(18);
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setPageSize(QSizeF(width, -1));
  QTextCursor cursor(&document);
  QTextTableFormat format;
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  const int columns = static_cast<int>(rows.front()->cells.size());
  auto* table = cursor.insertTable(static_cast<int>(rows.size()), columns, format);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& cells = rows[r]->cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const auto end = c + 1 < cells.size() ? cells[c + 1].start - 1 : rows[r]->start + rows[r]->length;
      auto at = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
      at.insertText(QString(reinterpret_cast<const QChar*>(chapter.text.data() + cells[c].start),
                            static_cast<qsizetype>(end - cells[c].start)));
    }
  }
  benchmark::DoNotOptimize(document.documentLayout()->documentSize());
  benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(table->cellAt(0, columns - 1).firstCursorPosition().block()));
}

void columnsOfATableOfThreeMegabytes(benchmark::State& state)
{
  auto& made = session();
  const auto book = made.library.getBook("one-table.epub");
  if (!book) {
    state.SkipWithError("the huge-chapter book is not in the fixtures");
    return;
  }
  const auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  jqBook->dropContent();
  VirtualScheduler::current().runUntilIdle();
  auto viewer = await(ViewerBookViewController::init(book));
  const auto chapter = jqBook->textNow()->chapters.back();
  const auto row = std::ranges::find(chapter->blocks, ChapterText::BlockKind::tableRow, &ChapterText::Block::kind);
  if (row == chapter->blocks.end() || !ChapterDocument::cutsTable(*chapter, row->table)) {
    state.SkipWithError("the chapter holds no huge table");
    return;
  }
  constexpr double width = 612;
  std::size_t laidOut = 0;
  for (auto _ : state) {
    auto grids = std::make_shared<ChapterDocument::TableGrids>();
    ChapterDocument::Builder builder(chapter, {}, nullptr, 0, 0, grids);
    builder.document().setPageSize(QSizeF(width, viewHeight - 96));
    builder.addThrough(row->start + 1);
    laidOut = grids->at(row->table).rowsLaidOut;
  }
  state.counters["rows_laid_out"] = static_cast<double>(laidOut);
  runBaseline(state, [&] { plainTableColumns(*chapter, width); });
}
BENCHMARK(columnsOfATableOfThreeMegabytes)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A jump to `into` the chapter's text, or, with `past`, that many characters past what
// its opening laid out.
void farJumpToPage(benchmark::State& state, const char* file, double into, std::int64_t past = 0)
{
  auto& made = session();
  const auto book = made.library.getBook(file);
  if (!book) {
    state.SkipWithError("the huge-chapter book is not in the fixtures");
    return;
  }
  const auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  double baseline = 0;
  double longest = 0;
  bool shown = true;
  for (auto _ : state) {
    jqBook->dropContent();
    VirtualScheduler::current().runUntilIdle();
    auto opened = openAtHugeChapter(book, *jqBook);
    auto& viewer = opened.viewer;
    const auto huge = opened.huge;
    const auto& chapter = opened.chapter();
    benchmark::DoNotOptimize(ViewerTestHooks::capture(*viewer).width());
    // The jump, right after the chapter's first page showed.
    const auto laid = ViewerTestHooks::laidOutTo(*viewer);
    const JQBookLocation place(book->id(), huge, chapter.idref,
                               past > 0 ? laid + past : static_cast<std::int64_t>(into * static_cast<double>(chapter.text.size())));
    const auto start = Clock::now();
    viewer->navigate(place);
    benchmark::DoNotOptimize(ViewerTestHooks::capture(*viewer).width());
    state.SetIterationTime(seconds(start, Clock::now()));
    state.counters["laid_out_at_once"] = static_cast<double>(ViewerTestHooks::laidOutTo(*viewer) - laid);
    shown = shown && ViewerTestHooks::shows(*viewer, place);
    for (;;) {
      const auto turn = Clock::now();
      if (!VirtualScheduler::current().runNext())
        break;
      longest = std::max(longest, seconds(turn, Clock::now()));
    }
    shown = shown && ViewerTestHooks::shows(*viewer, place);
    const auto plain = Clock::now();
    // A place near the start, the plainest way: the text up to a page past it.
    if (past > 0)
      plainFarPage(chapter.text.substr(0, static_cast<std::size_t>(place.offset()) + 20000), place.offset());
    else
      plainFarPage(chapter.text, place.offset());
    baseline += seconds(plain, Clock::now());
    viewer.reset();
    VirtualScheduler::current().runUntilIdle();
  }
  reportBaseline(state, baseline);
  state.counters["longest_turn_ms"] = longest * 1000;
  state.counters["place_shown"] = shown ? 1 : 0;
}

void farJumpIntoOneParagraphOfFiveMillionCharacters(benchmark::State& state)
{
  farJumpToPage(state, "one-paragraph.epub", 0.9);
}
BENCHMARK(farJumpIntoOneParagraphOfFiveMillionCharacters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void farJumpToTheEndOfAChapterOfTwentyMegabytes(benchmark::State& state)
{
  farJumpToPage(state, "twenty-megabytes.epub", 0.98);
}
BENCHMARK(farJumpToTheEndOfAChapterOfTwentyMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Three stretches past what the opening laid out: far enough for a stretch of its own,
// near enough that the way up to it was laid out in the jump's turn.
void nearJumpIntoAChapterOfTwentyMegabytes(benchmark::State& state)
{
  farJumpToPage(state, "twenty-megabytes.epub", 0, 3 * ChapterLayout::sectionCharacters);
}
BENCHMARK(nearJumpIntoAChapterOfTwentyMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void nearJumpIntoOneParagraphOfFiveMillionCharacters(benchmark::State& state)
{
  farJumpToPage(state, "one-paragraph.epub", 0, 3 * ChapterLayout::sectionCharacters);
}
BENCHMARK(nearJumpIntoOneParagraphOfFiveMillionCharacters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void pageBackFromAFarPlace(benchmark::State& state, const char* file, double into)
{
  auto& made = session();
  const auto book = made.library.getBook(file);
  if (!book) {
    state.SkipWithError("the huge-chapter book is not in the fixtures");
    return;
  }
  const auto jqBook = std::dynamic_pointer_cast<JQBook>(book);
  double baseline = 0;
  int pages = 0;
  bool inOrder = true;
  for (auto _ : state) {
    jqBook->dropContent();
    VirtualScheduler::current().runUntilIdle();
    auto opened = openAtHugeChapter(book, *jqBook);
    auto& viewer = opened.viewer;
    const auto huge = opened.huge;
    const auto& chapter = opened.chapter();
    const auto place = static_cast<std::int64_t>(into * static_cast<double>(chapter.text.size()));
    viewer->navigate(JQBookLocation(book->id(), huge, chapter.idref, place));
    // The chapter's start grows to a few stretches before the place, as it does while the
    // person reads there.
    constexpr auto section = ChapterLayout::sectionCharacters;
    while (ViewerTestHooks::laidOutTo(*viewer) < place - 4 * section && VirtualScheduler::current().runNext()) {
    }
    // Back a page at a time, each press and the turns after it before the next timed.
    double longest = 0;
    std::int64_t most = 0;
    pages = 0;
    while (ViewerTestHooks::visibleRange(*viewer).first > place - 6 * section && viewer->hasPreviousPage() &&
           pages < 2000) {
      const auto shown = ViewerTestHooks::visibleRange(*viewer);
      auto turn = Clock::now();
      auto laid = ViewerTestHooks::laidOutTo(*viewer);
      viewer->previousPage();
      benchmark::DoNotOptimize(ViewerTestHooks::capture(*viewer).width());
      longest = std::max(longest, seconds(turn, Clock::now()));
      most = std::max(most, ViewerTestHooks::laidOutTo(*viewer) - laid);
      // Where the press waits on the layout, the turns after it until the page turned.
      for (int turns = 0; ViewerTestHooks::visibleRange(*viewer).first >= shown.first && turns < 1000; ++turns) {
        turn = Clock::now();
        laid = ViewerTestHooks::laidOutTo(*viewer);
        if (!VirtualScheduler::current().runNext())
          break;
        longest = std::max(longest, seconds(turn, Clock::now()));
        most = std::max(most, ViewerTestHooks::laidOutTo(*viewer) - laid);
      }
      const auto back = ViewerTestHooks::visibleRange(*viewer);
      inOrder = inOrder && back.first < shown.first && back.second >= shown.first;
      ++pages;
    }
    state.SetIterationTime(longest);
    state.counters["most_laid_out_in_a_turn"] = static_cast<double>(most);
    VirtualScheduler::current().runUntilIdle();
    const auto plain = Clock::now();
    plainFirstPage(chapter.text);
    baseline += seconds(plain, Clock::now());
    viewer.reset();
    VirtualScheduler::current().runUntilIdle();
  }
  reportBaseline(state, baseline);
  state.counters["pages_back"] = pages;
  state.counters["no_text_skipped"] = inOrder ? 1 : 0;
}

void pageBackFromAFarPlaceInOneParagraphOfFiveMillionCharacters(benchmark::State& state)
{
  pageBackFromAFarPlace(state, "one-paragraph.epub", 0.9);
}
BENCHMARK(pageBackFromAFarPlaceInOneParagraphOfFiveMillionCharacters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void pageBackFromAFarPlaceInAChapterOfTwentyMegabytes(benchmark::State& state)
{
  pageBackFromAFarPlace(state, "twenty-megabytes.epub", 0.9);
}
BENCHMARK(pageBackFromAFarPlaceInAChapterOfTwentyMegabytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
