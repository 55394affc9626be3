// A book side-loaded into a folder of 500 side-loaded books, until the library asks for
// it to open: the copy, the library's scan, the coordinator's check of the folder and
// the library's new list. The 1.0 s the coordinator waits before opening is virtual
// time, so the wall time measured leaves it out. The plainest baseline, measured in
// the same run, copies the file, lists the folder and reads the new book's package.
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
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/DemoLibrary.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/content/PackageReader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path shipped = LEXISHELF_RESOURCES_DIR "/demo-service";
const fs::path sample = shipped / "sideload-samples" / "Garden-Notes.epub";

DependencyValues clients()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  values.set(DependencyKey<LibraryServiceClient>::liveValue());
  LocationsClient locations;
  locations.getLibravoFeaturesSupportUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
  values.set(locations);
  return values;
}

bool isEpub(const fs::path& path) { return path.extension() == ".epub" || path.extension() == ".EPUB"; }

void BM_SideLoadedBookOpensInAFolderOfFiveHundred(benchmark::State& state)
{
  DemoLibrary demo(shipped);
  const fs::path folder = demo.sideLoadedFolder();
  for (int number = 0; number < 500; ++number)
    fs::copy_file(sample, folder / ("book-" + std::to_string(number) + ".epub"));
  demo.library.scanForSideLoadedBooks();
  VirtualScheduler::current().runUntilIdle();

  DependencyScope scope(clients());
  registerUIKitScenes();
  registerLibraryPageScenes();
  registerWindowManagerScenes();
  auto window = make<MyWindow>(NSRect{0, 0, 1024, 720});
  auto main = make<MainViewController>(NSCoder{});
  window->setContentViewController(main);
  auto library = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  library->onLicenseUpdated = [] {};
  auto coordinator = std::make_shared<LibraryCoordinator>(main, nullptr, nullptr, "", false, "", folder.string(), false,
                                                          false, "lexishelf", "", false, false, "ocean");
  coordinator->libraryViewModel = library;
  coordinator->start();
  VirtualScheduler::current().advance(2.0);
  if (!coordinator->unfilteredBooklist.value() || coordinator->unfilteredBooklist.value()->size() < 500) {
    state.SkipWithError("the folder's books did not reach the coordinator");
    return;
  }
  // What the library asks the window manager to open.
  std::optional<std::string> opened;
  library->onOpenBook = [&opened, bound = library->onOpenBook](const std::shared_ptr<BookViewModel>& book,
                                                                 const std::shared_ptr<JQLink>& link) {
    opened = book->bookid();
    bound(book, link);
  };

  int added = 0;
  for (auto _ : state) {
    const std::string name = "added-" + std::to_string(added++) + ".epub";
    opened.reset();
    // As the window manager hands a file over: copied, scanned, then checked.
    fs::copy_file(sample, folder / name);
    library->libraryService().scanForSideLoadedBooks();
    coordinator->postSideLoading({name}, true);
    // The loading screen's dots keep the queue busy: run it until the book is asked for.
    for (int turn = 0; turn < 100'000 && !opened; ++turn)
      VirtualScheduler::current().runNext();
    state.PauseTiming();
    if (!opened || *opened != demo.library.getBook(name)->id())
      state.SkipWithError("the side-loaded book did not open");
    fs::remove(folder / name);
    library->libraryService().scanForSideLoadedBooks();
    VirtualScheduler::current().advance(2.0);
    state.ResumeTiming();
  }

  int copies = 0;
  runBaseline(state, [&] {
    const fs::path file = folder / ("baseline-" + std::to_string(copies++) + ".epub");
    fs::copy_file(sample, file);
    std::vector<fs::path> books;
    for (const auto& entry : fs::directory_iterator(folder))
      if (isEpub(entry.path()))
        books.push_back(entry.path());
    benchmark::DoNotOptimize(PackageReader::read(file.string()));
    benchmark::DoNotOptimize(books);
    fs::remove(file);
  });
  coordinator->stop();
  window->close();
}
BENCHMARK(BM_SideLoadedBookOpensInAFolderOfFiveHundred)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
