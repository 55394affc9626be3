// The My Library page over the generated 2,000-book library: from the delivered list to
// the first screen of configured cards, and the grid scrolled to its end a screen at a
// time. Each reports its plainest baseline, measured in the same run, and the ratio.
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"

#include "Baseline.h"
#include "DeliveredList.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

// The My Library page in a window, set up and still without a list.
struct Page {
  Page()
  {
    window = make<NSWindow>(windowFrame);
    page = make<BookListViewController>(NSCoder{});
    window->setContentView(page->view());
    page->setUpHeader(std::nullopt, library, nullptr, nullptr);
    settle();
  }
  ~Page() { window->close(); }
  void settle() const
  {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    window->contentView()->layoutSubtreeIfNeeded();
  }
  std::shared_ptr<JQCollectionView> grid() const
  {
    return page->appkitLibraryVC() ? page->appkitLibraryVC()->cardsCollectionView() : nullptr;
  }

  std::shared_ptr<LibraryCoordinator> library = coordinator();
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<BookListViewController> page;
};

// The plainest card: a cover and a title in a view.
std::shared_ptr<NSView> plainCard(const BookViewModel& book, const std::shared_ptr<NSImage>& cover)
{
  auto card = make<NSView>(NSRect{0, 0, 238, 412});
  auto image = make<NSImageView>(NSRect{9, 110, 220, 292});
  image->setImage(cover);
  card->addSubview(image);
  auto title = NSTextField::labelWithString(book.titleNoEdition());
  title->setFrame({9, 40, 220, 60});
  card->addSubview(title);
  return card;
}

void plainScreen(NSView& container, const std::vector<std::shared_ptr<BookViewModel>>& books, std::size_t from,
                 std::size_t count, const std::shared_ptr<NSImage>& cover)
{
  const auto old = container.subviews();
  for (const auto& view : old)
    view->removeFromSuperview();
  for (std::size_t i = from; i < from + count && i < books.size(); ++i)
    container.addSubview(plainCard(*books[i], cover));
  container.layoutSubtreeIfNeeded();
}

void firstScreenOfCards(benchmark::State& state)
{
  installScheduler();
  registerLibraryPageScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  long made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    state.ResumeTiming();
    page->library->unfilteredBooklist.onNext(list.models);
    page->settle();
    state.PauseTiming();
    const auto grid = page->grid();
    if (!grid || grid->numberOfItems(0) != 2000)
      state.SkipWithError("the grid did not show the list");
    made = grid ? grid->numberOfMadeElements() : 0;
    page.reset();
    VirtualScheduler::current().runUntilIdle(1'000'000);
    state.ResumeTiming();
  }
  state.counters["cards_made"] = double(made);
  const auto cover = NSImage::imageNamed("default-cover");
  auto window = make<NSWindow>(windowFrame);
  runBaseline(state, [&] { plainScreen(*window->contentView(), list.models, 0, std::size_t(made), cover); });
  window->close();
}
BENCHMARK(firstScreenOfCards)->UseRealTime()->Unit(benchmark::kMillisecond);

void gridScrolledAScreenAtATime(benchmark::State& state)
{
  installScheduler();
  registerLibraryPageScenes();
  DeliveredList list;
  if (list.models.size() != 2000)
    return state.SkipWithError("the fixture library is missing");
  Page page;
  page.library->unfilteredBooklist.onNext(list.models);
  page.settle();
  const auto scroll = page.page->appkitLibraryVC()->cardsScrollView();
  const auto clip = scroll->contentView();
  const CGFloat screen = clip->bounds().height();
  const CGFloat end = clip->documentRect().height() - screen;
  long steps = 0;
  for (auto _ : state) {
    CGFloat y = clip->bounds().origin.y + screen;
    if (y > end) {
      state.PauseTiming();
      clip->scrollTo({0, 0});
      scroll->reflectScrolledClipView(*clip);
      page.settle();
      y = screen;
      state.ResumeTiming();
    }
    clip->scrollTo({0, y});
    scroll->reflectScrolledClipView(*clip);
    page.settle();
    ++steps;
  }
  const long perScreen = std::max<long>(1, page.grid()->numberOfMadeElements());
  const auto cover = NSImage::imageNamed("default-cover");
  auto window = make<NSWindow>(windowFrame);
  std::size_t from = 0;
  runBaseline(state, [&] {
    from = (from + std::size_t(perScreen)) % list.models.size();
    plainScreen(*window->contentView(), list.models, from, std::size_t(perScreen), cover);
  });
  window->close();
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(gridScrolledAScreenAtATime)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
