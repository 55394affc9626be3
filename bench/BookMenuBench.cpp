// The main menu's validation of a reader's items over the generated book whose table of
// contents has 1,000 entries nested six deep, in a run of the whole application signed
// in to the fixture service: every item of the main menu validated by the key reader,
// and every submenu walked as it opens, the contents submenus first filled ("first")
// and then already filled ("again"). The baseline walks the same items and looks each
// action up in a set, building the same submenu items the first time.
#include "Baseline.h"
#include "BenchApplication.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr const char* deepBookId = "9791000900001";

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

double since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The application signed in to the fixture service, the deep book open in its reader.
struct OpenDeepBook {
  OpenDeepBook()
  {
    book = signInWithBookOnDevice(
        harness, std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library", "contents", deepBookId);
    if (!book)
      return;
    openInReader(book);
    const auto manager = WindowController::shared();
    controller = manager->bookViewControllerForBookID(deepBookId);
    if (controller && controller->view()->window())
      controller->view()->window()->makeKeyAndOrderFront({});
    advance(1);
    contents = findContents(*NSApp->mainMenu());
  }
  ~OpenDeepBook() { harness.quit(); }

  static std::shared_ptr<NSMenuItem> findContents(NSMenu& menu)
  {
    for (const auto& item : menu.items()) {
      if (item->action() == TOCCoordinator::tocTopLevelAction)
        return item;
      if (item->submenu())
        if (auto found = findContents(*item->submenu()))
          return found;
    }
    return nullptr;
  }
  bool ready() const
  {
    return controller && controller->readerCoordinator && controller->readerCoordinator->bookPanelsCoordinator &&
           controller->readerCoordinator->bookPanelsCoordinator->tocCoordinator && contents;
  }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] {
    prepareApplication();
    UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
  }};
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<NSMenuItem> contents;
};

// One run of the application serves both benchmarks: a process holds one application.
OpenDeepBook& openDeepBook()
{
  static auto* open = new OpenDeepBook; // ends with the process
  return *open;
}

// Validates each item as the menu does before showing it, then walks its submenu.
int validateAll(BookViewController& reader, NSMenu& menu)
{
  int count = 0;
  for (const auto& item : std::vector(menu.items())) {
    if (item->isSeparatorItem())
      continue;
    if (!item->action().empty() && reader.respondsToSelector(item->action())) {
      item->setEnabled(reader.validateMenuItem(*item).value_or(true));
      ++count;
    }
    if (const auto submenu = item->submenu())
      count += validateAll(reader, *submenu);
  }
  return count;
}

int lookUpAll(const std::set<std::string>& answered, NSMenu& menu)
{
  int count = 0;
  for (const auto& item : menu.items()) {
    if (item->isSeparatorItem())
      continue;
    if (answered.count(item->action())) {
      item->setEnabled(true);
      ++count;
    }
    if (const auto submenu = item->submenu())
      count += lookUpAll(answered, *submenu);
  }
  return count;
}

std::set<std::string> answeredActions(BookViewController& reader, NSMenu& menu)
{
  std::set<std::string> answered;
  std::function<void(NSMenu&)> walk = [&](NSMenu& each) {
    for (const auto& item : each.items()) {
      if (!item->action().empty() && reader.respondsToSelector(item->action()))
        answered.insert(item->action());
      if (item->submenu())
        walk(*item->submenu());
    }
  };
  walk(menu);
  return answered;
}

// A copy of the filled contents submenu, item by item, as plain items.
std::shared_ptr<NSMenu> plainCopy(const NSMenu& menu)
{
  auto copy = std::make_shared<NSMenu>(menu.title());
  for (const auto& item : menu.items()) {
    auto made = copy->addItem(item->title(), item->action(), "");
    if (item->submenu())
      made->setSubmenu(plainCopy(*item->submenu()));
  }
  return copy;
}

void validateEveryReaderItemFirst(benchmark::State& state)
{
  auto& open = openDeepBook();
  if (!open.ready()) {
    state.SkipWithError("the deep book did not open in its reader");
    return;
  }
  auto& reader = *open.controller;
  const auto menu = NSApp->mainMenu();
  int validated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    open.contents->submenu()->removeAllItems();
    state.ResumeTiming();
    validated = validateAll(reader, *menu);
  }
  // The plain way: the same walk, a set lookup per item, the filled submenus built as
  // plain items.
  const auto answered = answeredActions(reader, *menu);
  const auto filled = plainCopy(*open.contents->submenu());
  double plain = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    open.contents->setSubmenu(std::make_shared<NSMenu>("Table of Contents"));
    const auto start = std::chrono::steady_clock::now();
    open.contents->setSubmenu(plainCopy(*filled));
    lookUpAll(answered, *menu);
    plain += since(start);
  }
  reportBaseline(state, plain);
  state.counters["items"] = validated;
}
BENCHMARK(validateEveryReaderItemFirst)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void validateEveryReaderItemAgain(benchmark::State& state)
{
  auto& open = openDeepBook();
  if (!open.ready()) {
    state.SkipWithError("the deep book did not open in its reader");
    return;
  }
  auto& reader = *open.controller;
  const auto menu = NSApp->mainMenu();
  validateAll(reader, *menu);
  int validated = 0;
  for (auto _ : state)
    validated = validateAll(reader, *menu);
  const auto answered = answeredActions(reader, *menu);
  runBaseline(state, [&] { lookUpAll(answered, *menu); });
  state.counters["items"] = validated;
}
BENCHMARK(validateEveryReaderItemAgain)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
