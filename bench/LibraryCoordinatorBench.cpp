// A list of 2,000 books with one new book reaching the library coordinator: compared
// by id with the list before it, kept, the new book found and its notice posted. The
// plainest baseline, measured in the same run, does the same on bare ids.
#include "Baseline.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/reactive/operators/Just.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using BookList = LibraryCoordinator::BookList;

std::shared_ptr<BookViewModel> book(int number)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-" + std::to_string(number);
  fields.title = "Book " + std::to_string(number);
  return std::make_shared<BookViewModel>(std::make_shared<MockBook>(false, std::make_shared<JQBookMetadata>(fields)));
}

// The library's own loading finds nothing, so only the lists handed over arrive.
DependencyValues clients()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  LibraryServiceClient service;
  service.isValid = [] { return true; };
  service.getBooks = [](auto...) -> Task<LibraryServiceClient::Books> {
    throw std::runtime_error("none");
    co_return {};
  };
  service.getCollections = [](auto) -> Task<LibraryServiceClient::Categories> { co_return {}; };
  service.observeBookActivity = [] { return Observable<std::string>::empty(); };
  service.observeBookListCategoryChanged = [] { return Observable<LibraryServiceClient::Category>::empty(); };
  values.set(service);
  LocationsClient locations;
  locations.getLibravoFeaturesSupportUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
  values.set(locations);
  return values;
}

void BM_OneNewBookAmongTwoThousand(benchmark::State& state)
{
  DependencyScope scope(clients());
  registerUIKitScenes();
  registerLibraryPageScenes();
  registerWindowManagerScenes();
  auto window = make<MyWindow>(NSRect{0, 0, 1024, 720});
  auto main = make<MainViewController>(NSCoder{});
  window->setContentViewController(main);
  auto library = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  library->onLicenseUpdated = [] {};
  auto coordinator = std::make_shared<LibraryCoordinator>(main, nullptr, nullptr, "", false, "", "", false, false,
                                                          "lexishelf", "", false, false, "ocean");
  coordinator->libraryViewModel = library;
  coordinator->start();
  VirtualScheduler::current().advance(0.1);

  BookList before;
  for (int number = 0; number < 2000; ++number)
    before.push_back(book(number));
  library->_booksInLicense.onNext(before);
  VirtualScheduler::current().advance(0.1);
  BookList after = before;
  after.insert(after.begin(), book(2000));

  // The loading screen's dots keep the queue busy: run it until the list has arrived.
  const auto arrived = [&] { return coordinator->unfilteredBooklist.value()->size() == 2001; };
  for (auto _ : state) {
    library->_booksInLicense.onNext(after);
    for (int turn = 0; turn < 10'000 && !arrived(); ++turn)
      VirtualScheduler::current().runNext();
    state.PauseTiming();
    if (!arrived())
      state.SkipWithError("the list did not reach the coordinator");
    library->_booksInLicense.onNext(before);
    VirtualScheduler::current().advance(2.0);
    state.ResumeTiming();
  }

  std::vector<std::string> beforeIds, afterIds;
  for (const auto& each : before)
    beforeIds.push_back(each->bookid());
  for (const auto& each : after)
    afterIds.push_back(each->bookid());
  std::vector<std::string> kept;
  runBaseline(state, [&] {
    std::unordered_set<std::string> known(beforeIds.begin(), beforeIds.end());
    std::vector<std::string> added;
    for (const auto& id : afterIds)
      if (!known.contains(id))
        added.push_back(id);
    kept = afterIds;
    benchmark::DoNotOptimize(added);
  });
  coordinator->stop();
}
BENCHMARK(BM_OneNewBookAmongTwoThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
