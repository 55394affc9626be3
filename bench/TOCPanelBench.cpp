// The reader's index panel over the generated book whose table of contents has 1,000
// entries nested six deep: the panel built and its entry marked, Expand pressed, and
// one scroll of the reader followed. Each reports its plainest baseline, measured in
// the same run, and the ratio.
#include "core/mac/controllers/Reader/Book/TOCViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* deepBookId = "9791000900001";
constexpr double panelHeight = 700;
constexpr double rowHeight = 40;

// The fixture book on the device with its table of contents loaded once, as the
// framework keeps it; the places of its first and last entries.
struct DeepBook {
  DeepBook() : bench(fixtureLibrary, "contents")
  {
    book = LexivaneLibraryService().getBook(deepBookId);
    if (!book)
      return;
    awaitVoid(book->download(nullptr));
    collection = await(book->loadTableOfContents());
    root = std::make_shared<TableOfContentsItemViewModel>(collection, JQTableOfContentsToken::initWithId(0));
    const auto all = collection->tokens(1);
    for (const auto& token : all)
      if (auto location = collection->getBookLocation(token))
        places.push_back(*location);
  }
  bool ready() const { return collection && places.size() > 900; }

  BenchSession bench;
  std::shared_ptr<Book> book;
  std::shared_ptr<JQTableOfContentsCollection> collection;
  std::shared_ptr<TableOfContentsItemViewModel> root;
  std::vector<JQBookLocation> places;
};

// The panel in a window, configured for the book, its table of contents delivered.
struct Panel {
  explicit Panel(DeepBook& deep)
  {
    window = make<NSWindow>(NSRect{{0, 0}, {342, panelHeight}});
    controller = make<TOCViewController>(NSCoder{});
    window->setContentView(controller->view());
    book = std::make_shared<BookViewModel>(deep.book);
    controller->populate(book, nullptr, [](const JQBookLocation&) {});
    book->tableOfContentsViewModel()->_rootItem.accept(deep.root);
    window->contentView()->layoutSubtreeIfNeeded();
  }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<TOCViewController> controller;
  std::shared_ptr<BookViewModel> book;
};

// The last entry at or before the place, by a walk over the flat list.
std::size_t plainFind(const std::vector<JQBookLocation>& places, const JQBookLocation& location)
{
  std::size_t found = 0;
  for (std::size_t i = 0; i < places.size() && places[i].compare(location) != 2; ++i)
    found = i;
  return found;
}

// The same entries in a bare tree widget of the panel's size, shown, one entry marked
// bold at a time.
struct PlainTree {
  explicit PlainTree(DeepBook& deep)
  {
    tree.setHeaderHidden(true);
    tree.resize(342, int(panelHeight));
    for (const auto& child : deep.root->children())
      add(*child, tree.invisibleRootItem());
    tree.show();
  }
  void add(TableOfContentsItemViewModel& entry, QTreeWidgetItem* parent)
  {
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(entry.title())});
    items.push_back(item);
    for (const auto& child : entry.children())
      add(*child, item);
  }
  void mark(std::size_t index)
  {
    QFont font = tree.font();
    if (marked)
      marked->setFont(0, font);
    marked = items[index];
    font.setBold(true);
    marked->setFont(0, font);
    tree.scrollToItem(marked);
  }
  QTreeWidget tree;
  std::vector<QTreeWidgetItem*> items;
  QTreeWidgetItem* marked = nullptr;
};

void panelBuiltAndMarked(benchmark::State& state)
{
  installScheduler();
  DeepBook deep;
  if (!deep.ready())
    return state.SkipWithError("the long table of contents is missing");
  const auto deepest = deep.places.back();
  for (auto _ : state) {
    Panel panel(deep);
    panel.controller->sync(deepest, true);
    if (!panel.controller->markedCurrentPage())
      state.SkipWithError("nothing was marked");
    state.PauseTiming();
    panel.window->close();
    VirtualScheduler::current().runUntilIdle();
    state.ResumeTiming();
  }
  // Kept until the end, as the panel's closing is not timed either.
  std::vector<std::unique_ptr<PlainTree>> built;
  built.reserve(std::size_t(state.iterations()));
  // A bare tree of the entries built and shown, the deepest entry's branch opened and it
  // marked and scrolled into view.
  runBaseline(state, [&] {
    built.push_back(std::make_unique<PlainTree>(deep));
    built.back()->mark(plainFind(deep.places, deepest));
  });
  if (!built.empty() && (built.back()->items.size() != deep.places.size() || !built.back()->marked->parent() ||
                         !built.back()->marked->parent()->isExpanded()))
    state.SkipWithError("the plain tree did not open the deepest entry's branch");
}
BENCHMARK(panelBuiltAndMarked)->UseRealTime()->Unit(benchmark::kMillisecond);

// A plain outline's items: titles with their children.
class PlainItem : public NSObject {
public:
  std::vector<std::shared_ptr<PlainItem>> children;
};
class PlainSource : public NSOutlineViewDataSource {
public:
  const std::vector<std::shared_ptr<PlainItem>>& of(const NSOutlineItem& item) const
  {
    auto plain = std::dynamic_pointer_cast<PlainItem>(item);
    return plain ? plain->children : roots;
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
  std::vector<std::shared_ptr<PlainItem>> roots;
};

std::shared_ptr<PlainItem> plainTree(TableOfContentsItemViewModel& item)
{
  auto plain = std::make_shared<PlainItem>();
  for (const auto& child : item.children())
    plain->children.push_back(plainTree(*child));
  return plain;
}

void expandAllPressed(benchmark::State& state)
{
  installScheduler();
  DeepBook deep;
  if (!deep.ready())
    return state.SkipWithError("the long table of contents is missing");
  Panel panel(deep);
  panel.controller->sync(deep.places.back(), false);
  auto outline = panel.controller->outlineView();
  std::size_t alive = 0;
  for (auto _ : state) {
    outline->expandAll();
    VirtualScheduler::current().runUntilIdle();
    panel.controller->markCurrentPage(true);
    panel.window->contentView()->layoutSubtreeIfNeeded();
    state.PauseTiming();
    alive = std::max(alive, outline->subviews().size());
    if (outline->numberOfRows() < 900)
      state.SkipWithError("not every entry was shown");
    outline->collapseAll();
    VirtualScheduler::current().runUntilIdle();
    state.ResumeTiming();
  }
  state.counters["rows_alive"] = double(alive);
  if (alive > std::size_t(2 * panelHeight / rowHeight) + 2)
    state.SkipWithError("more than two screens of rows were made");

  auto window = make<NSWindow>(NSRect{{0, 0}, {342, panelHeight}});
  auto scroll = make<NSScrollView>(NSRect{0, 0, 342, panelHeight});
  auto plain = make<NSOutlineView>(NSRect{0, 0, 342, panelHeight});
  plain->addTableColumn(std::make_shared<NSTableColumn>("plain"));
  auto source = std::make_shared<PlainSource>();
  source->roots = plainTree(*deep.root)->children;
  plain->setDataSource(source);
  scroll->setDocumentView(plain);
  window->setContentView(scroll);
  runBaseline(state, [&] {
    plain->expandItem(nullptr, true);
    plain->collapseItem(nullptr, true);
  });
}
BENCHMARK(expandAllPressed)->UseRealTime()->Unit(benchmark::kMillisecond);

void scrollFollowed(benchmark::State& state)
{
  installScheduler();
  DeepBook deep;
  if (!deep.ready())
    return state.SkipWithError("the long table of contents is missing");
  Panel panel(deep);
  const JQBookLocation places[] = {deep.places[deep.places.size() / 3], deep.places.back()};
  panel.controller->sync(places[0], true);
  panel.controller->sync(places[1], true);
  std::size_t turn = 0;
  for (auto _ : state)
    panel.controller->sync(places[++turn % 2], false);
  PlainTree plain(deep);
  if (plain.items.size() != deep.places.size())
    return state.SkipWithError("the plain tree does not list every entry");
  plain.mark(plainFind(deep.places, places[0]));
  plain.mark(plainFind(deep.places, places[1]));
  // The entry found, the old mark unset, the new one set and scrolled into view.
  runBaseline(state, [&] { plain.mark(plainFind(deep.places, places[++turn % 2])); });
}
BENCHMARK(scrollFollowed)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
