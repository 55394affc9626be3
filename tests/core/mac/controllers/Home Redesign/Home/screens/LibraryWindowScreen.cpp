// Shows the library window's content on the desktop it is given: the AppKit home page
// over a library of three books (also at windows 850 and 1050 wide, "home-850-light.png"
// and kin), the same with the updating overlay shown, the
// declarative My Library page, and the side-loading panel; writes a picture of each in
// the light and in the dark appearance into the folder named by its one argument
// ("home-light.png", "overlay-dark.png", "shelf-light.png", "sideload-dark.png"). Prints
// where the parts the tests look at lie in the pictures (top-left origin), one
// "name x y width height" line each, and exits 0. Run by the tests under a virtual
// display.
#include "support/ScreenProgram.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"
#include "core/mac/controllers/Library/AppKitSidebarViewController.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/controllers/Library/LibraryWebViewController.h"
#include "core/shared/viewmodels/LibraryWebViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "core/mac/controllers/Library/SidebarEntryView.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/popups/PopupScenes.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/library/JQLink.h"
#include "support/CoverBook.h"


#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BookViewModel> book(const std::string& id, const std::string& title, bool onDevice)
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = id;
  fields.title = title;
  fields.titleNoEdition = title;
  auto model = std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(onDevice, std::make_shared<JQBookMetadata>(fields), std::pair{220, 292}));
  model->downloadState() = onDevice ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  return model;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  NSApplication::startLive(argc, argv);
  auto values = DependencyValues::current();
  values.set(NotificationCenterClient{.post = [](const std::string&, const NotificationObject&) {}});
  DependencyScope scope(values);
  registerUIKitScenes();
  registerPopupScenes();
  registerLibraryPageScenes();

  auto model = std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false), Observable<std::shared_ptr<JQLink>>());
  auto library = std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", true, false, "",
                                                      "", false, false, "ocean");
  library->libraryViewModel = model;
  library->askwynEnabled = true;
  auto menu = std::make_shared<BookOptionsMenuCoordinator>();
  auto userState = std::make_shared<UserState>();
  library->unfilteredBooklist.onNext(LibraryCoordinator::BookList{
      book("b1", "The Tides of the North Sea", true), book("b2", "A Field Guide to Lichens", false),
      book("b3", "The Lamplighter's Almanac", false)});

  auto window = make<NSWindow>(NSRect{20, 20, 1280, 800});
  auto top = instantiateControllerOrFail<TopViewController>(*make<NSStoryboard>("Home"));
  top->loadViewIfNeeded();
  window->setContentViewController(top);
  window->setContentSize({1280, 800});
  top->populate(library, nullptr, "Lexishelf", model, userState, false, menu, true);
  top->selectTab(Tab::home);

  auto panelWindow = make<NSWindow>(NSRect{20, 20, 480, 480});
  auto panel = instantiateControllerOrFail<SideloadingOnboardingViewController>(*make<NSStoryboard>("OnBoarding"));
  panel->loadViewIfNeeded();
  const NSSize fitted = panel->fitDescription();
  panelWindow->setContentViewController(panel);
  panelWindow->setContentSize(fitted);

  bool saved = true;
  std::vector<std::function<void()>> steps;
  const auto capture = [&](const std::shared_ptr<NSWindow>& shown, const std::string& name) {
    for (const char* appearance : {"light", "dark"}) {
      steps.push_back([appearance] {
        NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                   : NSAppearance::Name::aqua));
      });
      steps.push_back([&saved, &folder, shown, file = name + "-" + appearance] {
        FrameCapture::of(*shown); // the layers take their colours for the appearance as they draw
        saved = FrameCapture::of(*shown).savePNG((folder + "/" + file + ".png").c_str()) && saved;
      });
    }
  };
  capture(window, "home");
  steps.push_back([&] {
    printRect("divider", *top->dividerLine(), top->dividerLine()->bounds());
    printRect("side", *top->sideView(), top->sideView()->bounds());
    printRect("page", *top->mainView(), top->mainView()->bounds());
    auto& sidebar = top->appKitSidebarVC();
    printRect("sidebar-home", *sidebar.homeButton(), sidebar.homeButton()->bounds());
    printRect("sidebar-store", *sidebar.storeButton(), sidebar.storeButton()->bounds());
    printRect("sidebar-bottom", *sidebar.bottomView(), sidebar.bottomView()->bounds());
  });
  // The recent-activity cards at the narrowest window and at one that narrows them side
  // by side.
  for (const int width : {850, 1050}) {
    steps.push_back([&window, width] { window->setContentSize({CGFloat(width), 800}); });
    capture(window, "home-" + std::to_string(width));
    steps.push_back([&top, width] {
      auto& row = top->homeViewController().recentActivityVC();
      const std::string suffix = "-" + std::to_string(width);
      printRect(("page" + suffix).c_str(), *top->mainView(), top->mainView()->bounds());
      printRect(("card1" + suffix).c_str(), *row.firstCardView(), row.firstCardView()->bounds());
      printRect(("card2" + suffix).c_str(), *row.secondCardView(), row.secondCardView()->bounds());
    });
  }
  steps.push_back([&] {
    window->setContentSize({1280, 800});
    top->showUpdatingOverlay(std::string("Updating Library"), std::string("this may take a moment..."));
  });
  capture(window, "overlay");
  steps.push_back([&] {
    printRect("overlay", *top->overlayView(), top->overlayView()->bounds());
    top->showUpdatingOverlay(std::nullopt, std::nullopt);
    top->setUpSearch(true);
    top->selectTab(Tab::myLibrary);
  });
  // The new page fades in over 2.0 s.
  for (int wait = 0; wait < 12; ++wait)
    steps.push_back([] {});
  capture(window, "shelf");
  steps.push_back([&] {
    // The declarative sidebar's Home entry, the model's page.
    std::function<std::shared_ptr<SidebarEntryView>(const std::shared_ptr<NSView>&)> find =
        [&](const std::shared_ptr<NSView>& view) -> std::shared_ptr<SidebarEntryView> {
      if (const auto entry = std::dynamic_pointer_cast<SidebarEntryView>(view); entry && entry->title() == "Home")
        return entry;
      for (const auto& child : view->subviews())
        if (const auto found = find(child))
          return found;
      return nullptr;
    };
    if (const auto entry = top->sidebarViewHost ? find(top->sidebarViewHost->view()) : nullptr)
      printRect("declarative-home", *entry->body(), entry->body()->bounds());
  });
  steps.push_back([&] {
    window->orderOut({});
    panelWindow->makeKeyAndOrderFront({});
  });
  capture(panelWindow, "sideload");
  std::shared_ptr<NSWindow> menuWindow;
  steps.push_back([&] {
    panelWindow->orderOut({});
    window->makeKeyAndOrderFront({});
    menu->configure(model, library);
    menu->presentMenu(top->appKitSidebarVC().homeButton(), {}, library->unfilteredBooklist.value()->front());
    menuWindow = menu->stackViewController().view()->window();
  });
  for (const char* appearance : {"light", "dark"}) {
    steps.push_back([appearance] {
      NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                 : NSAppearance::Name::aqua));
    });
    steps.push_back([&saved, &folder, &menuWindow, file = std::string("menu-") + appearance] {
      if (!menuWindow) {
        saved = false;
        return;
      }
      FrameCapture::of(*menuWindow);
      saved = FrameCapture::of(*menuWindow).savePNG((folder + "/" + file + ".png").c_str()) && saved;
    });
  }
  // A declarative card's three-dot button with its popover open.
  auto cardWindow = make<NSWindow>(NSRect{20, 20, 320, 120});
  const auto first = library->unfilteredBooklist.value()->front();
  auto button = make<BookMenuButton>(first, model, false, library);
  button->setFrame({20, 70, BookMenuButton::side, BookMenuButton::side});
  cardWindow->contentView()->addSubview(button);
  std::shared_ptr<NSWindow> popoverWindow;
  steps.push_back([&] {
    menu->closeMenu();
    window->orderOut({});
    cardWindow->makeKeyAndOrderFront({});
    button->togglePopover();
    if (button->popover() && button->popover()->contentViewController())
      popoverWindow = button->popover()->contentViewController()->view()->window();
  });
  for (const char* appearance : {"light", "dark"}) {
    steps.push_back([appearance] {
      NSApp->setAppearance(NSAppearance::named(std::string(appearance) == "dark" ? NSAppearance::Name::darkAqua
                                                                                 : NSAppearance::Name::aqua));
    });
    steps.push_back([&saved, &folder, &popoverWindow, file = std::string("popover-") + appearance] {
      if (!popoverWindow) {
        saved = false;
        return;
      }
      FrameCapture::of(*popoverWindow);
      saved = FrameCapture::of(*popoverWindow).savePNG((folder + "/" + file + ".png").c_str()) && saved;
    });
  }
  steps.push_back([&] {
    const auto content = button->popover()->contentViewController()->view();
    std::printf("popover-size 0 0 %d %d\n", int(content->frame().width()), int(content->frame().height()));
    button->togglePopover();
    cardWindow->orderOut({});
  });
  // The Explore page while the device is offline.
  NetworkMonitor::shared().setSimulatedOffline(true);
  auto exploreWindow = make<NSWindow>(NSRect{20, 20, 800, 600});
  auto explore = instantiateControllerOrFail<LibraryWebViewController>(*make<NSStoryboard>("Library"));
  explore->loadViewIfNeeded();
  exploreWindow->setContentViewController(explore);
  exploreWindow->setContentSize({800, 600});
  explore->configure(std::make_shared<LibraryWebViewModel>(LibraryWebViewType::explore, "lexishelf",
                                                          Observable<bool>::just(false).asDriver(false)),
                     nullptr, nullptr);
  steps.push_back([&] {
    window->orderOut({});
    exploreWindow->makeKeyAndOrderFront({});
  });
  capture(exploreWindow, "explore-offline");
  steps.push_back([&] {
    printRect("explore-header", *explore->unavailableHeaderTextField(), explore->unavailableHeaderTextField()->bounds());
  });
  steps.push_back([&] {
    const auto list = menu->stackViewController().view();
    std::printf("menu-size 0 0 %d %d\n", int(list->frame().width()), int(list->frame().height()));
  });
  steps.push_back([&] {
    printRect("sideload-card", *panel->innerView(), panel->innerView()->bounds());
    std::printf("sideload-size 0 0 %d %d\n", int(fitted.width), int(fitted.height));
  });

  window->makeKeyAndOrderFront({});
  runScreenSteps(steps, saved, false);
}
