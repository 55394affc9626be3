#pragma once

#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibrarySearchCoordinator.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/system/FakeDefaultApplicationRegistry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace librarysearch {

inline void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

inline bool waitFor(const std::function<bool()>& condition, double step = 0.1, int steps = 300)
{
  for (int i = 0; i < steps; ++i) {
    if (condition())
      return true;
    advance(step);
  }
  return condition();
}

// Robin signed in to the demo service with some books on the device and the library's
// search tab shown. Objects of the run are reached through the window manager.
struct Robin {
  // `editService` may change the demo service's description (its service.json) first.
  explicit Robin(std::vector<std::string> downloaded = {"9780000000019", "9780000000033", "9780000000040"},
                 const std::function<void(const std::filesystem::path&)>& editService = {})
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", harness.framework().demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    if (editService)
      editService(harness.framework().demoDirectory() / "service.json");
    DemoSignInPage::queueAccount("robin");
    launch();
    for (const auto& id : downloaded)
      download(id);
    showSearch();
  }
  void launch()
  {
    harness.launch();
    FakeDefaultApplicationRegistry::shared().registered.reset();
    advance(5.0);
  }
  static std::shared_ptr<LibraryCoordinator> library()
  {
    const auto manager = WindowController::shared();
    return manager ? manager->libraryCoordinator : nullptr;
  }
  static std::shared_ptr<LibraryViewModel_V2> model() { return library()->libraryViewModel.lock(); }
  static std::shared_ptr<TopViewController> top() { return library()->containerCoordinator->topViewController; }
  static std::shared_ptr<LibrarySearchCoordinator> search() { return top()->librarySearchCoordinator; }
  static std::shared_ptr<HomeSearchViewController> page() { return search()->homeSearchViewController(); }
  static std::shared_ptr<SearchBoxViewController> box() { return page()->searchBoxViewController(); }
  static std::shared_ptr<BookViewModel> book(const std::string& id) { return model()->_bookMap.at(id); }
  static void showSearch()
  {
    model()->selectedTab = Tab::search;
    // The page fades in over 2.0 s.
    advance(2.5);
  }
  static void download(const std::string& id)
  {
    const auto model = book(id);
    spawn([](std::shared_ptr<BookViewModel> book) -> Task<> { co_await book->downloadAsset(); }, model);
    waitFor([&] { return model->isBookOnDevice(); }, 0.5, 100);
  }
  // Return in the search field: titles first, or the search inside the books.
  static void submit(const std::string& text, bool insideBooks = false)
  {
    box()->submitSearch(text, insideBooks);
  }
  static bool shown(const std::shared_ptr<NSViewController>& screen) { return page()->currentSubViewController() == screen; }
  static double pageHeight() { return page()->contentViewHeightConstraint()->constant(); }

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] { prepareApplication(); }};
};

} // namespace librarysearch
