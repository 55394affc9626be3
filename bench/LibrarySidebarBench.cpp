// The library window's AppKit sidebar built, and a book's options menu presented, each
// the first time (a new controller or coordinator) and again (the kept one). The
// plainest baselines, measured in the same run: a column of ten plain buttons with
// their titles set and laid out; a window holding four plain buttons with titles.
#include "Baseline.h"
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQLink.h"
#include "support/CoverBook.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Library {
  Library()
  {
    registerUIKitScenes();
    registerPopupScenes();
    registerLibraryPageScenes();
    model->hasExplore = true;
    library->libraryViewModel = model;
  }
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 1100, 800});
  std::shared_ptr<LibraryViewModel_V2> model =
      std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", true, false, "", "", false, false, "ocean");
};

std::shared_ptr<AppKitSidebarViewController> newSidebar(Library& l)
{
  auto sidebar = instantiateControllerOrFail<AppKitSidebarViewController>(*make<NSStoryboard>("Home"));
  sidebar->loadViewIfNeeded();
  l.window->contentView()->addSubview(sidebar->view());
  return sidebar;
}

void build(Library& l, AppKitSidebarViewController& sidebar)
{
  sidebar.buildSidebar(l.library, "Lexishelf", l.model, true);
  l.window->layoutIfNeeded();
}

// Ten titled buttons in a column, laid out.
void plainColumn(NSWindow& window)
{
  auto column = make<NSView>(NSRect{0, 0, 220, 800});
  window.contentView()->addSubview(column);
  for (int i = 0; i < 10; ++i) {
    auto button = make<NSButton>(NSRect{12, 20 + 40.0 * i, 196, 32});
    button->setTitle("Tab " + std::to_string(i));
    column->addSubview(button);
  }
  window.layoutIfNeeded();
  column->removeFromSuperview();
}

void BM_SidebarBuiltTheFirstTime(benchmark::State& state)
{
  Library l;
  for (auto _ : state) {
    const auto sidebar = newSidebar(l);
    build(l, *sidebar);
    sidebar->view()->removeFromSuperview();
  }
  runBaseline(state, [&] { plainColumn(*l.window); });
}
BENCHMARK(BM_SidebarBuiltTheFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SidebarBuiltAgain(benchmark::State& state)
{
  Library l;
  const auto sidebar = newSidebar(l);
  build(l, *sidebar);
  for (auto _ : state)
    build(l, *sidebar);
  runBaseline(state, [&] { plainColumn(*l.window); });
}
BENCHMARK(BM_SidebarBuiltAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

std::shared_ptr<BookViewModel> book()
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-1";
  fields.title = "Book 1";
  auto model = std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(true, std::make_shared<JQBookMetadata>(fields), std::pair{220, 292}));
  model->downloadState() = DownloadState::bookOnDevice();
  return model;
}

// A window with four titled buttons, shown and closed.
void plainMenu()
{
  auto window = make<NSWindow>(NSRect{500, 300, 200, 150});
  for (int i = 0; i < 4; ++i) {
    auto row = make<NSButton>(NSRect{0, 6 + 22.0 * i, 200, 22});
    row->setTitle("Row " + std::to_string(i));
    window->contentView()->addSubview(row);
  }
  window->makeKeyAndOrderFront({});
  window->layoutIfNeeded();
  window->close();
}

void BM_OptionsMenuPresentedTheFirstTime(benchmark::State& state)
{
  Library l;
  const auto model = book();
  auto source = make<NSButton>(NSRect{300, 300, 32, 32});
  l.window->contentView()->addSubview(source);
  for (auto _ : state) {
    auto menu = std::make_shared<BookOptionsMenuCoordinator>();
    menu->configure(l.model, l.library);
    menu->presentMenu(source, {}, model);
    menu->closeMenu();
  }
  runBaseline(state, [&] { plainMenu(); });
}
BENCHMARK(BM_OptionsMenuPresentedTheFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OptionsMenuPresentedAgain(benchmark::State& state)
{
  Library l;
  const auto model = book();
  auto source = make<NSButton>(NSRect{300, 300, 32, 32});
  l.window->contentView()->addSubview(source);
  auto menu = std::make_shared<BookOptionsMenuCoordinator>();
  menu->configure(l.model, l.library);
  menu->presentMenu(source, {}, model);
  menu->closeMenu();
  for (auto _ : state) {
    menu->presentMenu(source, {}, model);
    menu->closeMenu();
  }
  runBaseline(state, [&] { plainMenu(); });
}
BENCHMARK(BM_OptionsMenuPresentedAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
