// The "Reader Preferences" popup opened and filled: in a run of the whole application
// signed in to the shipped demo service, the reader of the demo book with the
// publisher's content controls asks its preferences coordinator for the popup on
// Display, which updates the Display panel, prepares the highlighters tab, builds the
// container from its scene, fills its tabs and shows it, laid out, as a modal popup; a
// modal script closes each showing at once. The baseline shows a plain window of the
// popup's size holding as many plain labels as the popup holds views, modally and
// closed by the same script.
#include "Baseline.h"
#include "BenchApplication.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// The demo book whose viewer has the publisher's content controls.
constexpr const char* controlledBookId = "9780000000019";

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

int countViews(const NSView& view)
{
  int count = 1;
  for (const auto& subview : view.subviews())
    count += countViews(*subview);
  return count;
}

// The application signed in as robin, the book open in its reader.
struct OpenReader {
  OpenReader()
  {
    const auto book = signInWithBookOnDevice(
        harness, std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service", "robin", controlledBookId);
    if (!book)
      return;
    openInReader(book);
    const auto manager = WindowController::shared();
    const auto controller = manager->bookViewControllerForBookID(controlledBookId);
    reader = controller ? controller->readerCoordinator : nullptr;
    if (controller && controller->view()->window())
      controller->view()->window()->makeKeyAndOrderFront({});
    advance(1);
  }
  ~OpenReader() { harness.quit(); }

  bool ready() const
  {
    const auto viewer = reader ? reader->lexivaneBookVC.lock() : nullptr;
    return viewer && viewer->contentControls() && reader->preferencesCoordinator;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] {
    prepareApplication();
    UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
  }};
  std::shared_ptr<ReaderCoordinator> reader;
};

// One run of the application serves every repetition: a process holds one application.
OpenReader& openReader()
{
  static auto* open = new OpenReader; // ends with the process
  return *open;
}

void openAndFillTheReaderPreferences(benchmark::State& state)
{
  auto& open = openReader();
  if (!open.ready()) {
    state.SkipWithError("the demo book with content controls did not open in its reader");
    return;
  }
  auto& preferences = *open.reader->preferencesCoordinator;
  // Once untimed, so that the scenes and panels made once per reader are made.
  NSSize size{};
  int views = 0;
  ModalScripts::push([&](NSWindow& window) {
    size = window.frame().size;
    views = countViews(*window.contentView());
    window.performClose({});
  });
  preferences.showReaderPreferences(ReaderPreferencesTab::display);
  advance(0.5);
  if (views == 0) {
    state.SkipWithError("the popup did not show");
    return;
  }
  for (auto _ : state) {
    ModalScripts::closeWindow();
    preferences.showReaderPreferences(ReaderPreferencesTab::display);
    advance(0);
  }
  runBaseline(state, [&] {
    auto window = make<NSWindow>(NSRect(NSPoint{0, 0}, size));
    auto& content = *window->contentView();
    for (int i = 1; i < views; ++i) {
      auto label = NSTextField::labelWithString("Label");
      label->setFrame({CGFloat(i % 10) * 30, CGFloat(i / 10) * 20, 28, 18});
      content.addSubview(label);
    }
    ModalScripts::closeWindow();
    NSApp->runModal(window);
    advance(0);
  });
  state.counters["views"] = views;
  advance(0.5);
}
BENCHMARK(openAndFillTheReaderPreferences)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
