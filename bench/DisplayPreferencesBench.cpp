// The "Reader Preferences" popup opened on its Display tab and filled: a demo book with
// the publisher's content controls, in a run of the whole application signed in to the
// shipped demo service; from the request to the popup on screen with the Display tab
// refreshed from the stored settings and the Highlighters tab bound (then closed). The
// baseline is a popup window of the same size over an empty view controller, opened and
// closed the same way.
#include "Baseline.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* bookId = "9780000000019";

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

struct OpenReader {
  OpenReader()
  {
    std::filesystem::copy(std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service",
                          harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    DemoSignInPage::queueAccount("robin");
    harness.launch();
    advance(5);
    const auto library = WindowController::shared()->libraryCoordinator;
    book = library ? library->findBookViewModel(bookId) : nullptr;
    if (!book)
      return;
    (void)spawn([](std::shared_ptr<BookViewModel> model) -> Task<> {
      auto download = model->downloadAsset();
      co_await download;
    }, book);
    advance(30);
    WindowController::shared()->internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
    advance(5);
    const auto controller = WindowController::shared()->bookViewControllerForBookID(bookId);
    reader = controller ? controller->readerCoordinator : nullptr;
  }
  ~OpenReader() { harness.quit(); }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] {
    prepareApplication();
    UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
  }};
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<ReaderCoordinator> reader;
};

void BM_ReaderPreferencesOpenedAndFilled(benchmark::State& state)
{
  OpenReader app;
  const auto preferences = app.reader ? app.reader->preferencesCoordinator : nullptr;
  if (!preferences) {
    state.SkipWithError("the demo book did not open");
    return;
  }
  bool filled = false;
  for (auto _ : state) {
    ModalScripts::push([&](NSWindow& window) {
      filled = preferences->readerPreferencesVC() && preferences->readerPreferencesVC()->tabs().size() >= 2;
      window.performClose({});
    });
    preferences->showReaderPreferences(ReaderPreferencesTab::display);
    advance(0);
  }
  if (!filled)
    state.SkipWithError("the popup was not filled");
  const auto size = preferences->readerPreferencesVC()->view()->frame().size;
  runBaseline(state, [&] {
    auto controller = std::make_shared<NSViewController>(NSCoder{});
    controller->setView(make<NSView>(NSRect{0, 0, size.width, size.height}));
    auto popup = std::make_shared<PopupWindows>(PopupWindowStyle::modal, controller, std::string("Reader Preferences"));
    ModalScripts::push([](NSWindow& window) { window.performClose({}); });
    popup->show();
    advance(0);
  });
}
BENCHMARK(BM_ReaderPreferencesOpenedAndFilled)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
