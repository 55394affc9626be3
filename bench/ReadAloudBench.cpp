// Read aloud in a run of the whole application signed in to the fixture service:
// opening the player over a demo book (the read-aloud view model over the viewer's
// speech controller, the bar from its storyboard and the floating window), against a
// plain popup window of the bar's size with five buttons. And the read-aloud lists over
// the installed espeak-ng voices: the view model rebuilding its language list and the
// voice sections of a language and the Voice page building both menus, as each
// activation of the application does, against one walk of the voices filling one menu
// item per voice, ungrouped and unsorted.
#include "Baseline.h"
#include "BenchApplication.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/controllers/Reader/ReadAloud/VoiceViewController.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/make.h"
#include "platform/speech/AVSpeechSynthesisVoice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* bookId = "9791000900001";

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

// The application signed in to the fixture service, a demo book open in its reader.
struct OpenBook {
  OpenBook()
  {
    book = signInWithBookOnDevice(
        harness, std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "contents", bookId);
    if (!book)
      return;
    openInReader(book);
    const auto manager = WindowController::shared();
    controller = manager->bookViewControllerForBookID(bookId);
    advance(1);
  }
  ~OpenBook() { harness.quit(); }
  std::shared_ptr<ReadAloudCoordinator> readAloud() const
  {
    return controller && controller->readerCoordinator ? controller->readerCoordinator->readAloudCoordinator : nullptr;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] {
    prepareApplication();
    UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
  }};
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<BookViewController> controller;
};

OpenBook& openBook()
{
  static auto* open = new OpenBook; // ends with the process
  return *open;
}

void BM_OpenThePlayer(benchmark::State& state)
{
  const auto readAloud = openBook().readAloud();
  if (!readAloud) {
    state.SkipWithError("the demo book did not open in its reader");
    return;
  }
  for (auto _ : state) {
    readAloud->showReadAloud();
    state.PauseTiming();
    readAloud->closeReadAloud();
    advance(0.1);
    state.ResumeTiming();
  }
  double plain = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto controller = std::make_shared<NSViewController>(NSCoder{});
    auto view = make<BasicView>(NSRect{0, 0, 330, 80});
    for (int button = 0; button < 5; ++button)
      view->addSubview(make<BasicButton>(NSRect{16.0 + 64 * button, 24, 32, 32}));
    controller->setView(view);
    auto popup = std::make_shared<PopupWindows>(PopupWindowStyle::topMost, controller, std::string("Read Aloud"));
    popup->show();
    plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    popup->close();
    advance(0.1);
  }
  reportBaseline(state, plain);
}
BENCHMARK(BM_OpenThePlayer)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VoiceListsAndMenus(benchmark::State& state)
{
  const auto model = std::make_shared<ReadAloudViewModel>();
  const auto page = make<VoiceViewController>(NSCoder{});
  page->loadViewIfNeeded();
  const auto voices = AVSpeechSynthesisVoice::speechVoices();
  state.counters["voices"] = double(voices.size());
  for (auto _ : state) {
    model->refreshVoiceList();
    page->buildLanguageMenu(model->languageList.value());
    page->buildVoiceMenu(model->voiceList.value());
    benchmark::DoNotOptimize(page->voicePopup()->itemArray().size());
  }
  runBaseline(state, [&] {
    const auto all = AVSpeechSynthesisVoice::speechVoices();
    auto menu = std::make_shared<NSMenu>("");
    for (const auto& voice : all) {
      auto item = std::make_shared<NSMenuItem>(voice.name, "", "");
      item->setRepresentedObject(voice);
      menu->addItem(item);
    }
    page->voicePopup()->setMenu(menu);
    benchmark::DoNotOptimize(menu->items().size());
  });
}
BENCHMARK(BM_VoiceListsAndMenus)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
