// The reader's search results. Over the large demo book and "the": Return in the
// panel's field to the first screen of Content rows drawn, against the framework's
// Book.search alone; the Content outline scrolled to its end a screen at a time, and
// Expand all and Collapse all pressed, against a plain outline of as many one-line rows.
// A 1,000-character passage shortened around the term at five lines, against the term
// marked in it alone. The Workbook tab with 2,000 matching highlights and bookmarks to
// its first screen, against sorting their places alone. The Figures tab of the
// generated 500-figure book (the fixtures' account "figures") to its first screen, the
// thumbnails coming after (their time is reported apart), against a plain outline of as
// many one-line rows.
// The search itself: a keystroke in the field to the five type-ahead rows shown, over the
// 1,000-entry contents (account "contents"), against a plain lower-cased scan of the
// titles; Return to every hit of the large book made, split under its chapters, grouped
// and counted, for "the" and for a rare word, against the framework's Book.search alone;
// and the split alone for "the", against each hit placed by halving over the chapter
// starts.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/ContentMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/ContentResultsViewController.h"
#include "core/mac/controllers/Reader/Search/FigureMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/FigureResultsViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Book/TabbedViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchNullScreenViewController.h"
#include "core/mac/controllers/Reader/Search/SearchTermText.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/Book.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/demo/DemoService.h"

#include "Baseline.h"
#include "BenchSession.h"
#include "HighlightsListFixtures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* largeBookId = "9780000000057";
constexpr const char* figuresBookId = "9791000900003";
constexpr const char* deepBookId = "9791000900001";
const NSRect panelFrame{0, 0, 340, 800};

void settle() { VirtualScheduler::current().runUntilIdle(1'000'000); }

// Runs the main queue, waiting for worker results, until `done` holds; false when a
// minute of wall time passes first (a guard against a hang, never a measure).
template <class Done>
bool runUntil(Done done)
{
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (!VirtualScheduler::current().runNext())
      waitForWorkers();
    if (std::chrono::steady_clock::now() - start > std::chrono::minutes(1))
      return false;
  }
  return true;
}

void draw(NSWindow& window)
{
  window.layoutIfNeeded();
  window.contentView()->display();
}

// One screen further down, the last one to the end; false, not moving, at the end.
bool scrollDownAScreen(NSScrollView& scroll)
{
  const auto clip = scroll.contentView();
  const CGFloat screen = clip->bounds().height();
  const CGFloat end = std::max<CGFloat>(0, clip->documentRect().height() - screen);
  if (clip->bounds().origin.y >= end)
    return false;
  clip->scrollTo({0, std::min(end, clip->bounds().origin.y + screen)});
  scroll.reflectScrolledClipView(*clip);
  return true;
}

void scrollToTop(NSScrollView& scroll)
{
  scroll.contentView()->scrollTo({0, 0});
  scroll.reflectScrolledClipView(*scroll.contentView());
}

// A book of the given demo account, on the device.
struct DownloadedBook {
  DownloadedBook(const std::filesystem::path& service, const std::string& account, const std::string& id)
      : bench(service, account)
  {
    book = LexivaneLibraryService().getBook(id);
    if (book)
      awaitVoid(book->download(nullptr));
  }
  BenchSession bench;
  std::shared_ptr<Book> book;
};

struct LargeBook : DownloadedBook {
  LargeBook() : DownloadedBook(DemoService::shippedDirectory(), "robin", largeBookId) {}
};

// A reader's Search panel over a book, in a window of the panel's size.
struct SearchPanel {
  explicit SearchPanel(const std::shared_ptr<Book>& book) : model(std::make_shared<BookViewModel>(book))
  {
    registerUIKitScenes();
    registerReaderScenes();
    registerReaderPanelScenes();
    search = SearchCoordinator::make(model, nullptr, nullptr, nullptr, nullptr);
    window = make<NSWindow>(panelFrame);
    const auto panel = search->searchViewController();
    panel->view()->setFrame(panelFrame);
    window->contentView()->addSubview(panel->view());
    window->makeKeyAndOrderFront({});
    settle();
  }
  ~SearchPanel() { window->close(); }

  bool tabsShown() const
  {
    return search->searchViewController()->currentPresentedViewController() == search->tabbedViewController();
  }
  // Return in the field: until the result tabs are shown and the Content tab drawn.
  bool returnPressed(const std::string& term)
  {
    search->searchViewController()->searchBoxViewController()->submitSearch(term, false);
    if (!runUntil([&] { return tabsShown(); }))
      return false;
    settle();
    draw(*window);
    return true;
  }
  // Back to the intro screen, as between two searches.
  void reset()
  {
    search->searchViewController()->showContent(search->searchNullScreenVC());
    settle();
  }
  long rowsMade() const
  {
    const auto outline = search->contentResultsVC()->outlineView();
    long made = 0;
    for (long row = 0; row < outline->numberOfRows(); ++row)
      made += outline->view(0, row, false) != nullptr;
    return made;
  }

  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<SearchCoordinator> search;
  std::shared_ptr<NSWindow> window;
};

void returnToTheFirstScreenOfContentRows(benchmark::State& state)
{
  installScheduler();
  LargeBook large;
  if (!large.book)
    return state.SkipWithError("the large demo book is missing");
  SearchPanel panel(large.book);
  // The book's text is read by the first search and kept.
  if (!panel.returnPressed("the"))
    return state.SkipWithError("the search never showed its results");
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    panel.reset();
    state.ResumeTiming();
    if (!panel.returnPressed("the")) {
      state.SkipWithError("the search never showed its results");
      break;
    }
    state.PauseTiming();
    made = panel.rowsMade();
    state.ResumeTiming();
  }
  if (made < 2)
    state.SkipWithError("the Content tab shows no rows");
  state.counters["rows_made"] = double(made);
  state.counters["rows"] = double(panel.search->contentResultsVC()->outlineView()->numberOfRows());
  const auto book = large.book;
  runBaseline(state, [&] { benchmark::DoNotOptimize(await(book->search("the", JQSearchOptionEnum::content))); });
}
BENCHMARK(returnToTheFirstScreenOfContentRows)->UseRealTime()->Unit(benchmark::kMillisecond);

// The plainest outline: the same chapters with as many children, each row a one-line
// label as tall as the Content tab's rows.
class PlainRow : public NSObject {
public:
  explicit PlainRow(std::string text) : text(std::move(text)) {}
  std::string text;
  std::vector<std::shared_ptr<PlainRow>> children;
};

class PlainSource : public NSOutlineViewDataSource, public NSOutlineViewDelegate {
public:
  const std::vector<std::shared_ptr<PlainRow>>& of(const NSOutlineItem& item) const
  {
    auto row = std::dynamic_pointer_cast<PlainRow>(item);
    return row ? row->children : roots;
  }
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(of(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& item) override
  {
    return of(item)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override { return !of(item).empty(); }
  std::shared_ptr<NSView> outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem& item) override
  {
    auto row = std::dynamic_pointer_cast<PlainRow>(item);
    return NSTextField::labelWithString(row ? row->text : "");
  }
  std::vector<std::shared_ptr<PlainRow>> roots;
};

struct PlainOutline {
  explicit PlainOutline(NSRect frame)
  {
    window = make<NSWindow>(frame);
    scroll = make<NSScrollView>(NSRect{{0, 0}, frame.size});
    outline = make<NSOutlineView>(NSRect{{0, 0}, frame.size});
    outline->addTableColumn(std::make_shared<NSTableColumn>("plain"));
    outline->setRowHeight(45);
    outline->setDataSource(source);
    outline->setDelegate(source);
    scroll->setDocumentView(outline);
    window->setContentView(scroll);
  }
  ~PlainOutline() { window->close(); }
  void show(std::vector<std::shared_ptr<PlainRow>> chapters)
  {
    source->roots = std::move(chapters);
    outline->reloadData();
    outline->expandItem(nullptr, true);
    draw(*window);
  }
  // One screen further down, from the top again past the end.
  void scrollAScreen()
  {
    if (!scrollDownAScreen(*scroll))
      scrollToTop(*scroll);
    draw(*window);
  }

  std::shared_ptr<PlainSource> source = std::make_shared<PlainSource>();
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSScrollView> scroll;
  std::shared_ptr<NSOutlineView> outline;
};

std::vector<std::shared_ptr<PlainRow>> plainChapters(const ContentResultsViewController& tab)
{
  std::vector<std::shared_ptr<PlainRow>> chapters;
  for (const auto& chapter : tab.contentData()) {
    chapters.push_back(std::make_shared<PlainRow>(chapter->title));
    for (const auto& hit : chapter->children)
      chapters.back()->children.push_back(std::make_shared<PlainRow>(hit->hit ? hit->hit->text() : ""));
  }
  return chapters;
}

// The Content tab of the large book's matches of "the", and its plain twin.
struct ContentOutlines {
  ContentOutlines()
  {
    if (!large.book)
      return;
    panel = std::make_unique<SearchPanel>(large.book);
    if (!panel->returnPressed("the"))
      return;
    tab = panel->search->contentResultsVC();
    const auto scroll = tab->scrollView();
    plain = std::make_shared<PlainOutline>(NSRect{{0, 0}, scroll->frame().size});
    plain->show(plainChapters(*tab));
  }
  bool ready() const { return tab && tab->outlineView()->numberOfRows() > 100; }

  LargeBook large;
  std::unique_ptr<SearchPanel> panel;
  std::shared_ptr<ContentResultsViewController> tab;
  std::shared_ptr<PlainOutline> plain;
};

void contentOutlineScrolledToItsEndAScreenAtATime(benchmark::State& state)
{
  installScheduler();
  ContentOutlines outlines;
  if (!outlines.ready())
    return state.SkipWithError("the Content tab of the large book did not show");
  const auto scroll = outlines.tab->scrollView();
  const auto window = outlines.panel->window;
  for (auto _ : state) {
    if (!scrollDownAScreen(*scroll)) {
      state.PauseTiming();
      scrollToTop(*scroll);
      settle();
      draw(*window);
      state.ResumeTiming();
      scrollDownAScreen(*scroll);
    }
    settle();
    draw(*window);
  }
  const auto clip = scroll->contentView();
  const CGFloat screen = clip->bounds().height();
  state.counters["screens_to_end"] = std::ceil(clip->documentRect().height() / screen) - 1;
  state.counters["rows"] = double(outlines.tab->outlineView()->numberOfRows());
  runBaseline(state, [&] { outlines.plain->scrollAScreen(); });
}
BENCHMARK(contentOutlineScrolledToItsEndAScreenAtATime)->UseRealTime()->Unit(benchmark::kMillisecond);

// Expand all pressed over every chapter closed, or Collapse all over every chapter open,
// to the outline drawn.
void expandOrCollapseAll(benchmark::State& state, bool expand)
{
  installScheduler();
  ContentOutlines outlines;
  if (!outlines.ready())
    return state.SkipWithError("the Content tab of the large book did not show");
  const auto& tab = outlines.tab;
  const auto window = outlines.panel->window;
  const auto pressed = expand ? tab->expandButton() : tab->collapseButton();
  const auto undone = expand ? tab->collapseButton() : tab->expandButton();
  long rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    undone->performClick({});
    settle();
    draw(*window);
    state.ResumeTiming();
    pressed->performClick({});
    settle();
    draw(*window);
    state.PauseTiming();
    rows = tab->outlineView()->numberOfRows();
    if ((rows == long(tab->contentData().size())) == expand)
      state.SkipWithError("the press changed nothing");
    state.ResumeTiming();
  }
  state.counters["rows"] = double(rows);
  // The plain outline's press alone, from the opposite state.
  const auto plain = outlines.plain->outline;
  double total = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    if (expand)
      plain->collapseItem(nullptr, true);
    else
      plain->expandItem(nullptr, true);
    draw(*outlines.plain->window);
    const auto start = std::chrono::steady_clock::now();
    if (expand)
      plain->expandItem(nullptr, true);
    else
      plain->collapseItem(nullptr, true);
    draw(*outlines.plain->window);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  reportBaseline(state, total);
}

void expandAllPressed(benchmark::State& state) { expandOrCollapseAll(state, true); }
void collapseAllPressed(benchmark::State& state) { expandOrCollapseAll(state, false); }
BENCHMARK(expandAllPressed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(collapseAllPressed)->UseRealTime()->Unit(benchmark::kMillisecond);

// A passage of about 1,000 characters whose only "tide" lies well past its fifth line.
std::string longPassage()
{
  const std::string words[] = {"water", "moves", "along", "the", "shore", "under", "a", "grey", "morning", "sky,",
                               "and", "sand", "shifts", "slowly"};
  std::string text;
  for (std::size_t i = 0; text.size() < 600; ++i)
    text += (text.empty() ? "" : " ") + words[i % std::size(words)];
  text += " when the tide turns";
  for (std::size_t i = 0; text.size() < 1000; ++i)
    text += " " + words[(i * 5) % std::size(words)];
  return text;
}

void passageShortenedAroundTheTermAtFiveLines(benchmark::State& state)
{
  installScheduler();
  const std::string passage = longPassage();
  const auto font = systemFont13();
  const auto bold = boldSystemFont13();
  const auto text = paletteBrightText();
  const auto term = paletteBrandPrimary();
  const CGFloat width = 340 - ContentMatchItemCellView::horizontalRoom;
  std::size_t length = 0;
  for (auto _ : state) {
    const auto shortened = searchTermExcerpt("tide", passage, 5, font, width, text, bold, term);
    length = shortened.length();
    benchmark::DoNotOptimize(length);
  }
  if (length >= passage.size())
    state.SkipWithError("the passage was not shortened");
  state.counters["chars"] = double(passage.size());
  state.counters["kept_chars"] = double(length);
  QFont plainFont(QString::fromStdString(font->familyName()));
  plainFont.setPointSizeF(font->pointSize());
  const QString whole = QString::fromStdString(passage);
  // The passage laid out once at the width by Qt, five lines kept from the one before
  // the term's, and those marked.
  runBaseline(state, [&] {
    QTextLayout layout(whole, plainFont);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(width);
    layout.endLayout();
    const int termLine = layout.lineForTextPosition(int(whole.indexOf("tide", 0, Qt::CaseInsensitive))).lineNumber();
    const int first = std::max(0, std::min(termLine - 1, layout.lineCount() - 5));
    const int last = std::min(layout.lineCount(), first + 5) - 1;
    const int from = layout.lineAt(first).textStart();
    const int to = layout.lineAt(last).textStart() + layout.lineAt(last).textLength();
    const std::string kept = "..." + whole.mid(from, to - from).toStdString();
    benchmark::DoNotOptimize(searchTermText("tide", kept, font, text, bold, term));
  });
}
BENCHMARK(passageShortenedAroundTheTermAtFiveLines)->UseRealTime()->Unit(benchmark::kMicrosecond);

// 1,500 highlights (every third with a note) and 500 bookmarks under 300 chapters, all
// matching "tide", handed over in no order.
struct WorkbookMatches {
  static constexpr int highlightCount = 1500;
  static constexpr int bookmarkCount = 500;
  static constexpr int chapterCount = 300;

  WorkbookMatches()
  {
    using namespace highlights;
    std::vector<std::string> titles;
    for (int c = 1; c <= chapterCount; ++c)
      titles.push_back("Chapter " + std::to_string(c));
    book = std::make_shared<HighlightsBook>(chapters(titles));
    model = std::make_shared<BookViewModel>(book);
    std::vector<Mark> marks;
    for (int i = 0; i < highlightCount; ++i) {
      Mark mark{i + 1, 1 + i * chapterCount / highlightCount};
      if (i % 3 == 0)
        mark.note = "A note on the tide of reading " + std::to_string(i);
      marks.push_back(mark);
    }
    auto made = collection(marks);
    auto records = made->records();
    for (auto& record : records)
      record.text = "The tide came in over the flats for reading " + std::to_string(record.id) + ".";
    highlightsFound = std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
    std::vector<JQBookmarkCollection::Record> marked;
    for (int i = 0; i < bookmarkCount; ++i)
      marked.push_back({i + 1, in(1 + i * chapterCount / bookmarkCount, 5 + i), std::to_string(i + 1), {}});
    bookmarks = std::make_shared<JQBookmarkCollection>(bookId, 0, std::move(marked), std::weak_ptr<AnnotationStore>());
    for (int i = 0; i < highlightCount + bookmarkCount; ++i)
      order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(56));
  }

  // New hits, as every search makes them (each works out its place on first read).
  WorkbookResultsViewController::Hits hits() const
  {
    WorkbookResultsViewController::Hits made;
    for (const int i : order) {
      if (i < highlightCount) {
        const JQHighlightToken token(i + 1);
        made.push_back(std::make_shared<WorkbookSearchHitViewModel>(
            highlightsFound, bookmarks, token, std::nullopt, model,
            std::make_shared<HighlightItem>(token, book, highlightsFound), nullptr, WorkbookSearchHitType::annotation,
            "tide", std::nullopt));
      } else {
        const JQBookmarkToken token(i - highlightCount + 1);
        made.push_back(std::make_shared<WorkbookSearchHitViewModel>(
            highlightsFound, bookmarks, std::nullopt, token, model,
            nullptr, std::make_shared<BookmarkViewModel>(bookmarks, token, book), WorkbookSearchHitType::bookmark,
            "tide", std::nullopt));
      }
    }
    return made;
  }

  std::shared_ptr<highlights::HighlightsBook> book;
  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<JQHighlightCollection> highlightsFound;
  std::shared_ptr<JQBookmarkCollection> bookmarks;
  std::vector<int> order;
};

template <class Tab>
std::shared_ptr<Tab> searchTab(NSWindow& window)
{
  auto tab = instantiateControllerOrFail<Tab>(*make<NSStoryboard>("Search"));
  tab->loadViewIfNeeded();
  tab->view()->setFrame({{0, 0}, window.contentView()->frame().size});
  window.contentView()->addSubview(tab->view());
  return tab;
}

void workbookTabOfTwoThousandMatchesToItsFirstScreen(benchmark::State& state)
{
  installScheduler();
  registerUIKitScenes();
  registerReaderScenes();
  const WorkbookMatches matches;
  settle();
  auto window = make<NSWindow>(panelFrame);
  window->makeKeyAndOrderFront({});
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tab = searchTab<WorkbookResultsViewController>(*window);
    const auto hits = matches.hits();
    state.ResumeTiming();
    tab->configure(matches.model, hits, nullptr, "tide");
    settle();
    draw(*window);
    state.PauseTiming();
    const auto table = tab->tableView();
    if (table->numberOfRows() != long(hits.size()))
      state.SkipWithError("not every match is listed");
    made = 0;
    for (long row = 0; row < table->numberOfRows(); ++row)
      made += table->view(0, row, false) != nullptr;
    tab->view()->removeFromSuperview();
    tab.reset();
    settle();
    state.ResumeTiming();
  }
  state.counters["rows_made"] = double(made);
  // Each match's place and what its row reads: a highlight's text or a bookmark's name.
  std::vector<std::pair<JQBookLocation, QString>> places;
  const auto hits = matches.hits();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const int match = matches.order[i];
    if (const auto at = hits[i]->location())
      places.emplace_back(*at, match < WorkbookMatches::highlightCount
                                   ? QString("The <b>tide</b> came in over the flats for reading %1.").arg(match + 1)
                                   : QString("Bookmark %1").arg(match - WorkbookMatches::highlightCount + 1));
  }
  QWidget plain;
  plain.resize(int(panelFrame.width()), int(panelFrame.height()));
  plain.show();
  QCoreApplication::processEvents();
  // Kept until the end, as the tab's removal is not timed either.
  std::vector<QWidget*> screens;
  // The matches sorted by place and the first screen's rows made as bare labels in a
  // column, laid out and drawn.
  runBaseline(state, [&] {
    auto sorted = places;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) == 0; });
    auto* screen = new QWidget(&plain);
    auto* column = new QVBoxLayout(screen);
    for (long row = 0; row < made && row < long(sorted.size()); ++row) {
      auto* label = new QLabel(sorted[std::size_t(row)].second);
      label->setWordWrap(true);
      column->addWidget(label);
    }
    column->addStretch();
    screen->resize(plain.size());
    screen->show();
    plain.repaint();
    screen->hide();
    screens.push_back(screen);
  });
  window->close();
}
BENCHMARK(workbookTabOfTwoThousandMatchesToItsFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// The generated book of 500 figures, ten in each of its 50 chapters, on the device, with
// its figures grouped as the search hands them to the tab.
struct FiguresBook : DownloadedBook {
  FiguresBook()
      : DownloadedBook(std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "figures", figuresBookId)
  {
    if (!book)
      return;
    model = std::make_shared<BookViewModel>(book);
    auto list = std::make_shared<FigureListViewModel>(book);
    list->setActive(true);
    if (runUntil([&] { return !list->isLoading.value() && list->figuresByChapter.value().size() == 50; }))
      sections = list->figuresByChapter.value();
  }
  std::size_t figureCount() const
  {
    std::size_t count = 0;
    for (const auto& section : sections)
      count += section.figures.size();
    return count;
  }
  std::shared_ptr<BookViewModel> model;
  std::vector<FiguresInTOCItem> sections;
};

std::vector<std::shared_ptr<FigureMatchItemCellView>> figureRows(const FigureResultsViewController& tab)
{
  std::vector<std::shared_ptr<FigureMatchItemCellView>> rows;
  const auto outline = tab.outlineView();
  for (long row = 0; row < outline->numberOfRows(); ++row)
    if (auto cell = std::dynamic_pointer_cast<FigureMatchItemCellView>(outline->view(0, row, false)))
      rows.push_back(cell);
  return rows;
}

void figuresTabOfFiveHundredFiguresToItsFirstScreen(benchmark::State& state)
{
  installScheduler();
  registerUIKitScenes();
  registerReaderScenes();
  FiguresBook fixture;
  if (fixture.figureCount() != 500)
    return state.SkipWithError("the 500-figure book is not in the fixtures");
  auto window = make<NSWindow>(panelFrame);
  window->makeKeyAndOrderFront({});
  std::size_t made = 0;
  double thumbnailSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tab = searchTab<FigureResultsViewController>(*window);
    state.ResumeTiming();
    tab->configure(fixture.model, "tide", nullptr, fixture.sections);
    // The outline opens its chapters a turn later. The thumbnails are worker jobs, which
    // this offscreen run does on the main queue: they are not let in before the first
    // screen, as worker threads would not hold it up.
    const auto outline = tab->outlineView();
    runUntil([&] { return outline->numberOfRows() > long(fixture.sections.size()); });
    draw(*window);
    state.PauseTiming();
    const auto rows = figureRows(*tab);
    made = rows.size();
    // The thumbnails come after the first screen; they are let in before the next.
    const auto thumbnailsStart = std::chrono::steady_clock::now();
    const bool thumbnails = runUntil([&] {
      return std::ranges::all_of(rows, [](const auto& row) { return row->figureButton()->figureImage() != nullptr; });
    });
    thumbnailSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - thumbnailsStart).count();
    if (made == 0 || !thumbnails)
      state.SkipWithError("the first screen's figures or thumbnails did not show");
    tab->view()->removeFromSuperview();
    tab.reset();
    settle();
    state.ResumeTiming();
  }
  state.counters["rows_made"] = double(made);
  // The thumbnails of the first screen, on the main queue after it.
  state.counters["thumbnails_s"] = benchmark::Counter(thumbnailSeconds, benchmark::Counter::kAvgIterations);
  PlainOutline plain(panelFrame);
  std::vector<std::shared_ptr<PlainRow>> chapters;
  for (const auto& section : fixture.sections) {
    chapters.push_back(std::make_shared<PlainRow>("Chapter"));
    for (std::size_t i = 0; i < section.figures.size(); ++i)
      chapters.back()->children.push_back(std::make_shared<PlainRow>("Figure"));
  }
  runBaseline(state, [&] { plain.show(chapters); });
  window->close();
}
BENCHMARK(figuresTabOfFiveHundredFiguresToItsFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

// The book of 1,000 headings six deep, on the device.
struct DeepBook : DownloadedBook {
  DeepBook() : DownloadedBook(std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "contents", deepBookId) {}
};

void keystrokeToFiveTypeAheadRowsShown(benchmark::State& state)
{
  installScheduler();
  DeepBook deep;
  if (!deep.book)
    return state.SkipWithError("the 1,000-entry book is not in the fixtures");
  SearchPanel panel(deep.book);
  const auto box = panel.search->searchViewController()->searchBoxViewController();
  // Each keystroke makes a new query, one the throttle lets through at once.
  const std::string queries[] = {"topic 1.2", "topic 2.3", "topic 3.4", "topic 4.1"};
  std::size_t next = 0;
  std::size_t shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VirtualScheduler::current().advance(2.0);
    settle();
    const std::string query = queries[next++ % std::size(queries)];
    state.ResumeTiming();
    box->requestTypeAhead(query);
    settle();
    draw(*panel.window);
    state.PauseTiming();
    shown = box->typeAheadItems().size();
    if (shown != 5 || box->typeAheadSearchTerm() != query) {
      state.SkipWithError("the keystroke did not show five rows");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["rows"] = double(shown);
  // Every title of the contents, the deepest too.
  std::vector<std::string> titles;
  std::vector<std::shared_ptr<TableOfContentsItemViewModel>> pending{panel.model->tableOfContentsViewModel()->_rootItem.value()};
  while (!pending.empty()) {
    const auto entry = pending.back();
    pending.pop_back();
    if (!entry)
      continue;
    titles.push_back(entry->title());
    for (const auto& child : entry->children())
      pending.push_back(child);
  }
  state.counters["titles"] = double(titles.size());
  runBaseline(state, [&] {
    std::size_t found = 0;
    for (const auto& title : titles)
      found += String::lowercased(title).find("topic 2.3") != std::string::npos;
    benchmark::DoNotOptimize(found);
  });
}
BENCHMARK(keystrokeToFiveTypeAheadRowsShown)->UseRealTime()->Unit(benchmark::kMillisecond);

// The large book's in-book search model with its contents loaded.
struct SearchModel {
  explicit SearchModel(const std::shared_ptr<Book>& book) : model(std::make_shared<BookViewModel>(book))
  {
    model->tableOfContentsViewModel()->setActive(true);
    search = model->integratedBookSearchViewModel();
    search->setActive(true);
    runUntil([&] {
      return search->flatListOfTocItemViewModels() && !search->flatListOfTocItemViewModels()->empty();
    });
  }
  bool finished() const { return search->_bookSearchState.value() == BookSearchState::finishedSearching; }

  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<IntegratedBookSearchViewModel> search;
};

void returnToEveryHitGroupedAndCounted(benchmark::State& state, const std::string& term)
{
  installScheduler();
  LargeBook large;
  if (!large.book)
    return state.SkipWithError("the large demo book is missing");
  SearchModel fixture(large.book);
  if (!fixture.search->flatListOfTocItemViewModels() || fixture.search->flatListOfTocItemViewModels()->empty())
    return state.SkipWithError("the large book's contents did not load");
  // The book's text is read by the first search and kept.
  fixture.search->startContentSearch(term, std::nullopt);
  runUntil([&] { return fixture.finished(); });
  int total = 0;
  for (auto _ : state) {
    fixture.search->startContentSearch(term, std::nullopt);
    if (!runUntil([&] { return fixture.finished(); })) {
      state.SkipWithError("the search never finished");
      break;
    }
    state.PauseTiming();
    total = fixture.search->_totalContentResults.value().value_or(0);
    if (total == 0 || fixture.search->_groupedContentResults.value().empty()) {
      state.SkipWithError("the search found or grouped nothing");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["hits"] = double(total);
  state.counters["chapters"] = double(fixture.search->_groupedContentResults.value().size());
  const auto book = large.book;
  runBaseline(state, [&] { benchmark::DoNotOptimize(await(book->search(term, JQSearchOptionEnum::content))); });
}

void returnToEveryHitOfTheGroupedAndCounted(benchmark::State& state) { returnToEveryHitGroupedAndCounted(state, "the"); }
void returnToEveryHitOfARareWordGroupedAndCounted(benchmark::State& state)
{
  returnToEveryHitGroupedAndCounted(state, "generated");
}
BENCHMARK(returnToEveryHitOfTheGroupedAndCounted)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(returnToEveryHitOfARareWordGroupedAndCounted)->UseRealTime()->Unit(benchmark::kMillisecond);

void splittingTheHitsOfTheUnderTheirChapters(benchmark::State& state)
{
  installScheduler();
  LargeBook large;
  if (!large.book)
    return state.SkipWithError("the large demo book is missing");
  SearchModel fixture(large.book);
  const auto results = await(large.book->search("the", JQSearchOptionEnum::content));
  if (!results || !results->getTextHits() || !fixture.search->flatListOfTocItemViewModels())
    return state.SkipWithError("the search or the contents failed");
  for (auto _ : state)
    fixture.search->splitSearchResults(results);
  state.counters["hits"] = double(results->getTextHits()->count());
  state.counters["rows"] = double(fixture.search->_formattedSearchResults.value().value_or(
                                      IntegratedBookSearchViewModel::Rows()).size());

  std::vector<JQBookLocation> starts;
  for (const auto& entry : *fixture.search->flatListOfTocItemViewModels())
    if (const auto location = entry->location())
      starts.push_back(*location);
  const auto before = [](const JQBookLocation& a, const JQBookLocation& b) { return a.compare(b) == 0; };
  std::ranges::sort(starts, before);
  std::vector<JQBookLocation> hits;
  const auto textHits = results->getTextHits();
  for (const auto& token : textHits->tokens())
    if (const auto location = textHits->getBookLocation(token))
      hits.push_back(*location);
  runBaseline(state, [&] {
    std::vector<std::size_t> chapterOf;
    chapterOf.reserve(hits.size());
    for (const auto& hit : hits)
      chapterOf.push_back(std::size_t(std::ranges::upper_bound(starts, hit, before) - starts.begin()));
    benchmark::DoNotOptimize(chapterOf);
  });
}
BENCHMARK(splittingTheHitsOfTheUnderTheirChapters)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
