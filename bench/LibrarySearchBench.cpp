// The library search's result screens over the generated 2,000-book library: 2,000 title
// matches to the first screen of cards, and 2,000 Book Content rows to the first screen
// of rows, each from the configured tab to the settled window. Each reports its plainest
// baseline, measured in the same run, and the ratio.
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

#include "Baseline.h"
#include "DeliveredList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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


} // namespace
