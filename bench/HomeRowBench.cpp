// A new list of 2,000 books, one of them new, reaching the home page's recent activity
// row: the row takes the list, and its two cards are configured anew with the first two
// books, whose covers the books already hold. The plainest baseline, measured in the
// same run, does the same with bare widgets: two cards of a title label and a cover
// label, given the first two books' titles and decoded covers, and laid out again.
#include "Baseline.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQLink.h"
#include "support/CoverBook.h"

#include <benchmark/benchmark.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using BookList = LibraryCoordinator::BookList;

std::shared_ptr<BookViewModel> book(int number)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-" + std::to_string(number);
  fields.title = "Book " + std::to_string(number);
  fields.titleNoEdition = fields.title;
  return std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(false, std::make_shared<JQBookMetadata>(fields), std::pair{220, 292}));
}

// The list with its first two books' covers loaded and held.
BookList list()
{
  BookList books;
  for (int number = 0; number < 1999; ++number)
    books.push_back(book(number));
  for (int i = 0; i < 2; ++i)
    spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { auto load = model->loadCoverItem(); co_await load; },
          books[i]);
  VirtualScheduler::current().runUntilIdle();
  return books;
}

void BM_NewListReachesTheRecentActivityRow(benchmark::State& state)
{
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{.post = [](const std::string&, const NotificationObject&) {}});
  DependencyScope scope(values);
  registerUIKitScenes();
  registerLibraryPageScenes();
  auto window = make<NSWindow>(NSRect{0, 0, 1100, 400});
  auto model = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  auto library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", true, false, "",
                                                      "", false, false, "ocean");
  library->libraryViewModel = model;
  auto menu = std::make_shared<BookOptionsMenuCoordinator>();
  auto row = instantiateControllerOrFail<RecentActivityViewController>(*make<NSStoryboard>("Home"));
  row->loadViewIfNeeded();
  window->contentView()->addSubview(row->view());
  row->configure(model, library, menu);
  const BookList before = list();
  BookList after = before;
  after.push_back(book(1999));
  const BookList lists[] = {after, before};
  library->unfilteredBooklist.onNext(before);
  VirtualScheduler::current().runUntilIdle();

  int next = 0;
  for (auto _ : state) {
    library->unfilteredBooklist.onNext(lists[next]);
    VirtualScheduler::current().runUntilIdle();
    next = 1 - next;
  }
  if (row->firstBookViewModel() != before[0] || row->secondBookViewModel() != before[1])
    state.SkipWithError("the row did not show the list");

  QWidget plain;
  auto* layout = new QHBoxLayout(&plain);
  QLabel* titles[2];
  QLabel* covers[2];
  for (int i = 0; i < 2; ++i) {
    auto* card = new QVBoxLayout;
    covers[i] = new QLabel;
    titles[i] = new QLabel;
    titles[i]->setWordWrap(true);
    card->addWidget(covers[i]);
    card->addWidget(titles[i]);
    layout->addLayout(card);
  }
  plain.resize(1100, 400);
  next = 0;
  runBaseline(state, [&] {
    const auto& books = lists[next];
    for (int i = 0; i < 2; ++i) {
      titles[i]->setText(QString::fromStdString(books[i]->titleNoEdition()));
      const auto& png = books[i]->coverItem().value()->pngData;
      QPixmap cover;
      cover.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
      covers[i]->setPixmap(cover);
    }
    layout->activate();
    next = 1 - next;
  });
}
BENCHMARK(BM_NewListReachesTheRecentActivityRow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
