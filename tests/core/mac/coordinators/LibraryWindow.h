#pragma once

#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/make.h"

#include <any>
#include <memory>

// The library window without a window manager: its main view controller, shown, and a
// library coordinator over a library model of the test's.
struct LibraryWindow {
  LibraryWindow()
  {
    registerUIKitScenes();
    registerLibraryPageScenes();
    window = make<MyWindow>(NSRect{0, 0, 1024, 720});
    main = make<MainViewController>(NSCoder{});
    window->setContentViewController(main);
    window->makeKeyAndOrderFront(std::any());
    library = std::make_shared<LibraryCoordinator>(main, nullptr, nullptr, "", false, "", "", false, false,
                                                   "lexishelf", "", false, false, "ocean");
    library->libraryViewModel = libraryViewModel;
  }

  std::shared_ptr<LibraryViewModel_V2> libraryViewModel = std::make_shared<LibraryViewModel_V2>();
  std::shared_ptr<MyWindow> window;
  std::shared_ptr<MainViewController> main;
  std::shared_ptr<LibraryCoordinator> library;
};
