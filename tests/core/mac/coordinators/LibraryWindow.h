#pragma once

#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowManagerScenes.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/viewmodels/library_v2/FakeLibraryService.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"

#include <any>
#include <memory>

// The library window without a window manager: its main view controller, shown, and a
// library coordinator over a library model of the test's. The model's service fails to
// fetch, so that only the lists a test publishes arrive, and has no features address.
struct LibraryWindow {
  static DependencyValues clients(const std::shared_ptr<FakeLibraryService>& service)
  {
    auto values = DependencyValues::current();
    service->booksFail = true;
    values.set(service->client());
    auto locations = DependencyKey<LocationsClient>::testValue();
    locations.getLibravoFeaturesSupportUrl = []() -> Task<LocationsClient::Address> { co_return std::nullopt; };
    values.set(locations);
    return values;
  }

  LibraryWindow()
  {
    registerUIKitScenes();
    registerLibraryPageScenes();
    registerWindowManagerScenes(); // the loading screen
    window = make<MyWindow>(NSRect{0, 0, 1024, 720});
    main = make<MainViewController>(NSCoder{});
    window->setContentViewController(main);
    window->makeKeyAndOrderFront(std::any());
    library = std::make_shared<LibraryCoordinator>(main, nullptr, nullptr, "", false, "", "", false, false,
                                                   "lexishelf", "", false, false, "ocean");
    library->libraryViewModel = libraryViewModel;
    // The user view model's part.
    libraryViewModel->onLicenseUpdated = [] {};
  }

  std::shared_ptr<FakeLibraryService> service = std::make_shared<FakeLibraryService>();
  DependencyScope scope{clients(service)};
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  std::shared_ptr<MyWindow> window;
  std::shared_ptr<MainViewController> main;
  std::shared_ptr<LibraryCoordinator> library;
};
