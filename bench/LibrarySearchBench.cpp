// The library search over the generated 2,000-book library: 2,000 title matches to the
// first screen of cards, and 2,000 Book Content rows to the first screen of rows, each
// from the configured tab to the settled window. Then over the same books and the large
// demo book, every one downloaded in the set-up: a keystroke to its five title rows;
// Return to the results container for a word in every book and for a rare one, the
// first search after launch and again; the side panel of the large book's matches of
// "the" to its first screen. Each reports its plainest baseline, measured in the same
// run, and the ratio.
#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchScenes.h"
#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/SearchPanelViewController.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/InterleavesSearchHitsWithChapterHeadings.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/TestHooks.h"
#include "platform/reactive/operators/Just.h"

#include "Baseline.h"
#include "DeliveredList.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

const NSRect windowFrame{0, 0, 1280, 800};

std::shared_ptr<LibraryCoordinator> coordinator()
{
  return std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", true, false, "", "", false,
                                              false, "ocean");
}

void registerScenes()
{
  registerUIKitScenes();
  registerReaderScenes();
  registerLibraryPageScenes();
  registerLibrarySearchScenes();
}

template <class T>
std::shared_ptr<T> scene()
{
  auto made = instantiateControllerOrFail<T>(*make<NSStoryboard>("LibrarySearch"));
  made->loadViewIfNeeded();
  return made;
}

// A tab in a window the size of the library's page area, over the search page.
template <class Tab>
struct Shown {
  Shown()
  {
    window = make<NSWindow>(windowFrame);
    page = scene<HomeSearchViewController>();
    tab = scene<Tab>();
    tab->view()->setFrame({{0, 0}, windowFrame.size});
    window->contentView()->addSubview(tab->view());
  }
  ~Shown() { window->close(); }
  void settle() const
  {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    window->contentView()->layoutSubtreeIfNeeded();
  }
  std::shared_ptr<LibraryCoordinator> library = coordinator();
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<HomeSearchViewController> page;
  std::shared_ptr<Tab> tab;
};

// The plainest screen of a list: a picture and a title per element, in a plain view.
void plainScreen(NSView& container, const std::vector<std::shared_ptr<BookViewModel>>& books, std::size_t count,
                 NSSize element, const std::shared_ptr<NSImage>& cover)
{
  const auto old = container.subviews();
  for (const auto& view : old)
    view->removeFromSuperview();
  for (std::size_t i = 0; i < count && i < books.size(); ++i) {
    auto item = make<NSView>(NSRect{{0, 0}, element});
    auto image = make<NSImageView>(NSRect{4, 4, 60, 80});
    image->setImage(cover);
    item->addSubview(image);
    auto title = NSTextField::labelWithString(books[i]->titleNoEdition());
    title->setFrame({70, 10, element.width - 80, 24});
    item->addSubview(title);
    container.addSubview(item);
  }
  container.layoutSubtreeIfNeeded();
}

void titleMatchesToTheFirstScreenOfCards(benchmark::State& state)
{
  installScheduler();
  registerScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto shown = std::make_unique<Shown<TitleResultsViewController>>();
    state.ResumeTiming();
    shown->tab->configure("a", list.models, shown->library, nullptr, shown->page, nullptr, nullptr);
    shown->settle();
    state.PauseTiming();
    const auto grid = shown->tab->titlesResultsCollectionView();
    if (grid->numberOfItems(0) != 2000)
      state.SkipWithError("the grid did not show the matches");
    made = grid->numberOfMadeElements();
    shown.reset();
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  state.counters["cards_made"] = double(made);
  const auto cover = NSImage::imageNamed("default-cover");
  auto window = make<NSWindow>(windowFrame);
  runBaseline(state,
              [&] { plainScreen(*window->contentView(), list.models, std::size_t(made), {238, 412}, cover); });
  window->close();
}
BENCHMARK(titleMatchesToTheFirstScreenOfCards)->UseRealTime()->Unit(benchmark::kMillisecond);

void contentMatchesToTheFirstScreenOfRows(benchmark::State& state)
{
  installScheduler();
  registerScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  std::vector<std::shared_ptr<BookContentSearchResultsViewModel>> matches;
  for (const auto& book : list.models)
    matches.push_back(std::make_shared<BookContentSearchResultsViewModel>(nullptr, book));
  long rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto shown = std::make_unique<Shown<LibraryContentResultsViewController>>();
    state.ResumeTiming();
    shown->tab->configure("a", matches, shown->library, shown->page, nullptr);
    shown->settle();
    state.PauseTiming();
    const auto table = shown->tab->contentResultsTableView();
    if (table->numberOfRows() != 2000)
      state.SkipWithError("the list did not show the matches");
    rows = 0;
    for (long row = 0; row < table->numberOfRows(); ++row)
      if (table->view(0, row, false))
        ++rows;
    shown.reset();
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  state.counters["rows_made"] = double(rows);
  const auto cover = NSImage::imageNamed("default-cover");
  auto window = make<NSWindow>(windowFrame);
  runBaseline(state, [&] { plainScreen(*window->contentView(), list.models, std::size_t(rows), {900, 120}, cover); });
  window->close();
}
BENCHMARK(contentMatchesToTheFirstScreenOfRows)->UseRealTime()->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path demoFolder = fs::path(LEXISHELF_RESOURCES_DIR) / "demo-service";
constexpr const char* largeBookId = "9780000000057";

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Runs the main queue, waiting for worker results, until `done` holds; false when a
// minute of wall time passes first (a guard against a hang, never a measure).
template <class Done>
bool runUntil(Done done)
{
  const auto start = Clock::now();
  while (!done()) {
    if (!VirtualScheduler::current().runNext())
      waitForWorkers();
    if (seconds(start, Clock::now()) > 60)
      return false;
  }
  return true;
}

// The fixture's service with the large demo book added to the account, in `root`.
void serviceWithTheLargeBook(const fs::path& root)
{
  fs::copy(fs::path(LEXISHELF_FIXTURES_DIR) / "library", root, fs::copy_options::recursive);
  auto service = nlohmann::json::parse(std::ifstream(root / "service.json"));
  const auto shipped = nlohmann::json::parse(std::ifstream(demoFolder / "service.json"));
  for (const auto& book : shipped["books"])
    if (book["id"] == largeBookId)
      service["books"].push_back(book);
  fs::copy_file(demoFolder / "books" / (std::string(largeBookId) + ".epub"),
                root / "books" / (std::string(largeBookId) + ".epub"));
  for (auto& account : service["accounts"])
    if (account["id"] == "reader")
      account["books"].push_back({{"id", largeBookId}, {"acquiredOn", "2024-01-05"}});
  std::ofstream(root / "service.json") << service.dump();
}

// The kit application runs in the test context, whose library client is a stand-in
// with two sample books: these benchmarks need the framework's library and its
// notifications.
DependencyValues liveLibraryClients()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<LibraryServiceClient>::liveValue());
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  return values;
}

// The 2,000 fixture books and the large demo book, every one downloaded, and the library
// model's list of them. Made once for the benchmarks that need it, and kept to the end.
struct DownloadedLibrary {
  DownloadedLibrary()
  {
    std::string pattern = (fs::temp_directory_path() / "library-search-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    root = pattern;
    serviceWithTheLargeBook(root / "service");
    bench = std::make_unique<BenchSession>(root / "service", "reader");
    const auto books =
        await(LexivaneLibraryService().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened));
    for (const auto& book : books) {
      awaitVoid(book->download(nullptr));
      if (const auto jq = std::dynamic_pointer_cast<JQBook>(book); jq && jq->isDownloaded())
        packages.push_back(jq->installedFile());
    }
    model = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false),
                                                  Observable<std::shared_ptr<JQLink>>::just(nullptr));
    model->onLicenseUpdated = [] {};
    model->updateAction.execute();
    published = runUntil([&] {
      const auto& list = model->_booksInLicense.value();
      return list && list->size() == books.size();
    });
    for (int round = 0; round < 20; ++round)
      VirtualScheduler::current().runUntilIdle(1'000'000);
  }
  bool ready() const { return published && packages.size() == 2001; }

  DependencyScope live{liveLibraryClients()};
  fs::path root;
  std::unique_ptr<BenchSession> bench;
  std::vector<std::string> packages;
  std::shared_ptr<LibraryViewModel_V2> model;
  bool published = false;
};

DownloadedLibrary& downloadedLibrary()
{
  static DownloadedLibrary* library = [] {
    installScheduler();
    registerScenes();
    auto* made = new DownloadedLibrary;
    // Kept to the end of the run; only its folders go.
    static fs::path root = made->root;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    });
    return made;
  }();
  return *library;
}

std::shared_ptr<LibraryCoordinator> coordinatorOver(const std::shared_ptr<LibraryViewModel_V2>& model)
{
  auto made = coordinator();
  made->libraryViewModel = model;
  return made;
}

std::string folded(std::string text)
{
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// From the term the field sends (the pause after a keystroke) to its rows in the box.
void aKeystrokeToFiveTitleRows(benchmark::State& state)
{
  auto& library = downloadedLibrary();
  if (!library.ready())
    return state.SkipWithError("the downloaded library is missing");
  const auto owner = coordinatorOver(library.model);
  const auto page = scene<HomeSearchViewController>();
  page->configure(owner, nullptr, nullptr, nullptr);
  const auto box = page->searchBoxViewController();
  const std::string terms[] = {"li", "lig", "ligh", "light"};
  std::size_t next = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto& term = terms[next++ % std::size(terms)];
    box->showTypeAheadItems({});
    state.ResumeTiming();
    box->requestTypeAhead(term);
    if (!runUntil([&] { return page->typeAheadSearchTerm() == term && !box->typeAheadItems().empty(); })) {
      state.SkipWithError(("no title rows for " + term).c_str());
      break;
    }
    rows = box->typeAheadItems().size();
  }
  state.counters["rows"] = double(rows);
  std::vector<std::pair<std::string, std::string>> plain;
  for (const auto& book : *library.model->_booksInLicense.value())
    plain.emplace_back(book->getTitle(), book->getAuthor());
  next = 0;
  runBaseline(state, [&] {
    const auto term = folded(terms[next++ % std::size(terms)]);
    std::size_t matches = 0;
    for (const auto& [title, author] : plain)
      matches += folded(title).find(term) != std::string::npos || folded(author).find(term) != std::string::npos;
    benchmark::DoNotOptimize(matches);
  });
}
BENCHMARK(aKeystrokeToFiveTitleRows)->UseRealTime()->Unit(benchmark::kMillisecond);

// The library's search page in a window, as the search tab shows it.
struct SearchPage {
  explicit SearchPage(const std::shared_ptr<LibraryViewModel_V2>& model) : owner(coordinatorOver(model))
  {
    window = make<NSWindow>(windowFrame);
    parent = make<NSViewController>(NSCoder{});
    parent->setView(make<BasicView>(NSRect{{0, 0}, windowFrame.size}));
    window->contentView()->addSubview(parent->view());
    mainView = make<BasicView>(NSRect{{0, 0}, windowFrame.size});
    parent->view()->addSubview(mainView);
    search->configure(owner, nullptr, false, mainView, parent, nullptr, nullptr);
    search->showSearchView();
    VirtualScheduler::current().advance(3.0);
  }
  ~SearchPage() { window->close(); }
  bool resultsShown() const
  {
    const auto page = search->homeSearchViewController();
    return page->currentSubViewController().get() == &search->resultsContainerViewController() &&
           page->overlayView()->isHidden();
  }

  std::shared_ptr<LibraryCoordinator> owner;
  std::shared_ptr<LibrarySearchCoordinator> search = std::make_shared<LibrarySearchCoordinator>();
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSViewController> parent;
  std::shared_ptr<BasicView> mainView;
};

// What the first search reads, with libzip and nothing else: every text document of
// every downloaded package, inflated.
std::size_t inflateTexts(const std::vector<std::string>& packages)
{
  std::vector<char> buffer(1 << 16);
  std::size_t total = 0;
  for (const auto& file : packages) {
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, nullptr);
    if (!archive)
      continue;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
      const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
      if (!name.ends_with(".xhtml") && !name.ends_with(".html"))
        continue;
      zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      for (zip_int64_t got; (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::size_t>(got);
      zip_fclose(entry);
    }
    zip_discard(archive);
  }
  return total;
}

// The offscreen kit runs worker jobs inline on the main queue, one after another; the
// application runs them on its worker threads, side by side.
struct OnWorkerThreads {
  OnWorkerThreads() { setRunContext(RunContext::live); }
  ~OnWorkerThreads() { setRunContext(previous); }
  RunContext previous = runContext();
};

// Return in the field: from the search the field sends to the results container shown
// and laid out, with worker jobs on worker threads as in the application. The first
// search after launch reads every book's text; again, the texts are kept. Baselines:
// the packages' texts inflated with libzip alone on one thread (first); a plain
// case-sensitive find of the word over the texts in memory (again).
void returnToTheResultsContainer(benchmark::State& state, const std::string& word, bool first)
{
  auto& library = downloadedLibrary();
  if (!library.ready())
    return state.SkipWithError("the downloaded library is missing");
  const OnWorkerThreads workers;
  SearchPage shown(library.model);
  const auto page = shown.search->homeSearchViewController();
  // Again: the texts are kept from a search before.
  if (!first) {
    page->searchBoxViewController()->submitSearch(word, false);
    runUntil([&] { return shown.resultsShown(); });
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    if (first)
      library.bench->session->applicationMemoryPressure();
    shown.search->showNoSearchNullView();
    VirtualScheduler::current().advance(3.0);
    const auto start = Clock::now();
    page->searchBoxViewController()->submitSearch(word, false);
    const bool arrived = runUntil([&] { return shown.resultsShown(); });
    shown.window->contentView()->layoutSubtreeIfNeeded();
    state.SetIterationTime(seconds(start, Clock::now()));
    if (!arrived) {
      state.SkipWithError("the results never showed");
      break;
    }
    rows = shown.search->libraryContentResultsViewController().contentMatches().size();
  }
  state.counters["books_matched"] = double(rows);
  state.counters["cards_made"] =
      double(shown.search->titleResultsViewController().titlesResultsCollectionView()->numberOfMadeElements());
  if (first) {
    const auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
      benchmark::DoNotOptimize(inflateTexts(library.packages));
    reportBaseline(state, seconds(start, Clock::now()));
    return;
  }
  std::vector<std::shared_ptr<const BookText>> texts;
  for (const auto& book : *library.model->_booksInLicense.value())
    if (const auto jq = std::dynamic_pointer_cast<JQBook>(book->book()))
      if (const auto text = jq->textNow())
        texts.push_back(text);
  const std::u16string plain(word.begin(), word.end());
  const auto start = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    std::size_t found = 0;
    for (const auto& text : texts)
      for (const auto& chapter : text->chapters)
        for (auto at = chapter->text.find(plain); at != std::u16string::npos; at = chapter->text.find(plain, at + 1))
          ++found;
    benchmark::DoNotOptimize(found);
  }
  reportBaseline(state, seconds(start, Clock::now()));
}

void returnForAWordInEveryBookFirstAfterLaunch(benchmark::State& state)
{
  returnToTheResultsContainer(state, "the", true);
}
void returnForAWordInEveryBookAgain(benchmark::State& state) { returnToTheResultsContainer(state, "the", false); }
void returnForARareWordFirstAfterLaunch(benchmark::State& state)
{
  returnToTheResultsContainer(state, "journal", true);
}
void returnForARareWordAgain(benchmark::State& state) { returnToTheResultsContainer(state, "journal", false); }
BENCHMARK(returnForAWordInEveryBookFirstAfterLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(returnForAWordInEveryBookAgain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(returnForARareWordFirstAfterLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(returnForARareWordAgain)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Interleaving : InterleavesSearchHitsWithChapterHeadings {};

// The side panel of the large book's matches of "the": from the panel configured to
// its first screen of rows. Baseline: the hits made and put under their chapters alone.
void thePanelOfTheLargeBookToItsFirstScreen(benchmark::State& state)
{
  auto& library = downloadedLibrary();
  if (!library.ready())
    return state.SkipWithError("the downloaded library is missing");
  const auto book = library.model->_bookMap.at(largeBookId);
  const auto found =
      await(LexivaneLibraryService().search("the", {book->book()}, JQSearchOptionEnum::content));
  if (found.size() != 1)
    return state.SkipWithError("the large book was not searched");
  const auto results = std::make_shared<BookContentSearchResultsViewModel>(found.front(), book);
  TableOfContentsViewModel::Items toc;
  Cancellables watching;
  watching.push_back(book->tableOfContentsViewModel()->flattenedItems().sink(
      [&](const TableOfContentsViewModel::Items& items) { toc = items; }));
  if (!runUntil([&] { return !toc.empty(); }))
    return state.SkipWithError("the large book's table of contents did not load");

  auto window = make<NSWindow>(NSRect{0, 0, SearchPanelViewController::panelWidth, windowFrame.height()});
  const auto panel = scene<SearchPanelViewController>();
  panel->view()->setFrame({{0, 0}, window->contentView()->frame().size});
  window->contentView()->addSubview(panel->view());
  panel->bookViewModel = book;
  const auto outline = panel->outlineView();
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    panel->showResults({});
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
    panel->configure("the", results);
    VirtualScheduler::current().runUntilIdle(1'000'000);
    window->contentView()->layoutSubtreeIfNeeded();
    state.PauseTiming();
    made = 0;
    for (long row = 0; row < outline->numberOfRows(); ++row)
      if (outline->view(0, row, false))
        ++made;
    state.ResumeTiming();
  }
  if (made < 2)
    state.SkipWithError("the panel shows no rows");
  state.counters["rows_made"] = double(made);
  state.counters["hits"] = double(results->makeContentHits().size());
  const Interleaving interleaving;
  runBaseline(state, [&] {
    std::vector<std::shared_ptr<SearchHitViewModelProtocol>> hits;
    for (const auto& hit : results->makeContentHits())
      hits.push_back(hit);
    benchmark::DoNotOptimize(interleaving.interleaveChapterHeadings(hits, toc).size());
  });
  window->close();
}
BENCHMARK(thePanelOfTheLargeBookToItsFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
