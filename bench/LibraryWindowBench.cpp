// The library window's pages over the generated 2,000-book library: the home page from
// configure to its laid-out stack (its rebuilds included); a switch to My Library and
// back, the first time and again; the declarative My Library page to its first screen
// of cards. Each reports its plainest baseline, measured in the same run, and the ratio.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/LibraryView.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/AdaptiveGridView.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/library/JQLink.h"

#include "Baseline.h"
#include "DeliveredList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const NSRect windowFrame{0, 0, 1280, 800};

void registerScenes()
{
  installScheduler();
  registerUIKitScenes();
  registerPopupScenes();
  registerLibraryPageScenes();
}

// A library with the list delivered, in a window.
struct Library {
  explicit Library(const std::vector<std::shared_ptr<BookViewModel>>& books)
  {
    library->libraryViewModel = model;
    library->unfilteredBooklist.onNext(books);
    library->favoritesBooklist.onNext(std::vector<std::shared_ptr<BookViewModel>>(books.begin(), books.begin() + 20));
    window = make<NSWindow>(windowFrame);
  }
  ~Library() { window->close(); }
  void settle() const
  {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    window->contentView()->layoutSubtreeIfNeeded();
  }
  // The work due now and the layout, without running the page's 2-second cross-fade
  // step by step (on screen it runs on its own while the person already sees the page).
  void settleNow() const
  {
    VirtualScheduler::current().advance(0);
    window->contentView()->layoutSubtreeIfNeeded();
  }

  std::shared_ptr<LibraryViewModel_V2> model =
      std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", true, false, "", "", false, false, "ocean");
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<BookOptionsMenuCoordinator> menu = std::make_shared<BookOptionsMenuCoordinator>();
  std::shared_ptr<NSWindow> window;
};

// Five plain sections of the home page's heights, stacked.
void plainStack(NSView& container)
{
  for (const auto& view : std::vector(container.subviews()))
    view->removeFromSuperview();
  std::vector<std::shared_ptr<NSView>> sections;
  for (const CGFloat height : {222.0, 300.0, 290.0, 300.0, 640.0}) {
    auto section = make<NSView>(NSRect{0, 0, 1000, height});
    section->addSubview(NSTextField::labelWithString("Section"));
    sections.push_back(section);
  }
  auto stack = make<NSStackView>(NSRect{});
  stack->setViews(sections, NSStackViewGravity::top);
  stack->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  stack->setFrame(container.bounds());
  container.addSubview(stack);
  container.layoutSubtreeIfNeeded();
}

void homePageConfigured(benchmark::State& state)
{
  registerScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  Library library(list.models);
  for (auto _ : state) {
    state.PauseTiming();
    auto page = instantiateControllerOrFail<HomeViewController>(*make<NSStoryboard>("Home"));
    page->loadViewIfNeeded();
    library.window->setContentView(page->view());
    state.ResumeTiming();
    page->configure(library.library, library.model, library.userState, "Libris", true, library.menu);
    library.settle();
    state.PauseTiming();
    if (!page->homeVC() || page->homeVC()->itemVCs().size() != 5)
      state.SkipWithError("the page did not stack its five sections");
    library.window->setContentView(make<NSView>(windowFrame));
    page.reset();
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  runBaseline(state, [&] { plainStack(*library.window->contentView()); });
}
BENCHMARK(homePageConfigured)->UseRealTime()->Unit(benchmark::kMillisecond);

std::shared_ptr<TopViewController> populatedTop(Library& library)
{
  auto top = instantiateControllerOrFail<TopViewController>(*make<NSStoryboard>("Home"));
  top->loadViewIfNeeded();
  library.window->setContentView(top->view());
  top->populate(library.library, nullptr, "Libris", library.model, library.userState, false, library.menu, true);
  top->selectTab(Tab::home);
  library.settle();
  return top;
}

// Two plain pages exchanged in a container.
void plainSwitch(NSView& container, const std::shared_ptr<NSView>& first, const std::shared_ptr<NSView>& second)
{
  for (const auto& page : {first, second}) {
    for (const auto& view : std::vector(container.subviews()))
      view->removeFromSuperview();
    page->setFrame(container.bounds());
    container.addSubview(page);
    container.layoutSubtreeIfNeeded();
  }
}

// A screen of plain cards: a title in a 220 x 380 view each.
void plainCards(NSView& container, const std::vector<std::shared_ptr<BookViewModel>>& books, std::size_t count)
{
  for (const auto& view : std::vector(container.subviews()))
    view->removeFromSuperview();
  for (std::size_t i = 0; i < count && i < books.size(); ++i) {
    auto card = make<NSView>(NSRect{double(i % 5) * 235, double(i / 5) * 395, 220, 380});
    card->addSubview(NSTextField::labelWithString(books[i]->titleNoEdition()));
    container.addSubview(card);
  }
  container.layoutSubtreeIfNeeded();
}

void switchToMyLibraryAndBack(benchmark::State& state, bool again)
{
  registerScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  Library library(list.models);
  std::shared_ptr<TopViewController> kept;
  if (again) {
    kept = populatedTop(library);
    kept->selectTab(Tab::myLibrary);
    kept->selectTab(Tab::home);
    library.settle();
  }
  for (auto _ : state) {
    state.PauseTiming();
    const auto top = again ? kept : populatedTop(library);
    state.ResumeTiming();
    top->selectTab(Tab::myLibrary);
    library.settleNow();
    top->selectTab(Tab::home);
    library.settleNow();
    state.PauseTiming();
    if (!top->libraryVC)
      state.SkipWithError("My Library was not shown");
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  // The first time, both pages are made: plainly, a screen of cards each (My Library's
  // grid, the home page's rows); again, the kept pages, cards and all, are exchanged.
  const auto first = make<NSView>(windowFrame);
  const auto second = make<NSView>(windowFrame);
  plainCards(*first, list.models, 15);
  plainCards(*second, list.models, 10);
  first->addSubview(NSTextField::labelWithString("My Library"));
  second->addSubview(NSTextField::labelWithString("Home"));
  auto window = make<NSWindow>(windowFrame);
  runBaseline(state, [&] {
    if (!again) {
      plainCards(*first, list.models, 15);
      plainCards(*second, list.models, 10);
    }
    plainSwitch(*window->contentView(), first, second);
  });
  window->close();
}
BENCHMARK_CAPTURE(switchToMyLibraryAndBack, first_time, false)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchToMyLibraryAndBack, again, true)->UseRealTime()->Unit(benchmark::kMillisecond);

void declarativeMyLibraryFirstScreen(benchmark::State& state)
{
  registerScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  Library library(list.models);
  std::size_t made = 0;
  for (auto _ : state) {
    auto host = make<NSHostingView>(std::make_shared<LibraryView>(
        library.model, library.userState, library.library->unfilteredBooklist, library.model, library.library,
        "Libris", std::nullopt, true, std::vector<AdaptiveGridView::Columns>{{220, std::nullopt, 15}}));
    host->setFrame(windowFrame);
    library.window->setContentView(host);
    library.settle();
    state.PauseTiming();
    std::vector<std::shared_ptr<AdaptiveGridView>> grids;
    std::vector<std::shared_ptr<NSView>> pending{host};
    while (!pending.empty()) {
      const auto view = pending.back();
      pending.pop_back();
      if (const auto grid = std::dynamic_pointer_cast<AdaptiveGridView>(view))
        grids.push_back(grid);
      for (const auto& child : view->subviews())
        pending.push_back(child);
    }
    if (grids.size() != 1 || grids[0]->itemCount() != 2000)
      state.SkipWithError("the grid did not show the list");
    made = grids.empty() ? 0 : grids[0]->cells().size();
    library.window->setContentView(make<NSView>(windowFrame));
    host.reset();
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  state.counters["cards_made"] = double(made);
  runBaseline(state, [&] { plainCards(*library.window->contentView(), list.models, made); });
}
BENCHMARK(declarativeMyLibraryFirstScreen)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
