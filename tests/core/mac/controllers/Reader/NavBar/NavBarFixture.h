#pragma once

#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/ReaderFixtures.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "support/RecordingAnalyticsLogger.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The demo books: one with a page list, one without.
std::filesystem::path labelledDemoBook();
std::filesystem::path unlabelledDemoBook();

// A reader of a demo book in a window over the framework's viewer: the book container
// above, the navigation bar installed by its coordinator in the bottom bar below. The
// reader's view model, the viewer's callback bridge and the bookmarks are real.
class NavBarTest : public testing::Test {
public:
  void open(const std::filesystem::path& file = labelledDemoBook(), bool paginated = false)
  {
    registerUIKitScenes();
    registerNavBarScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    book = framework.sideLoad(file, file.filename().string());
    viewer = awaitTask(ViewerBookViewController::init(book));
    bookViewModel = std::make_shared<BookViewModel>(book);
    readerViewModel = ReaderViewModel::make(bookViewModel, viewer, nullptr);
    delegate = std::make_shared<BookReaderDelegate>(readerViewModel, viewer);
    viewer->setBookReaderDelegate(delegate);
    viewer->setContinuousScroll(false);
    bookState = std::make_shared<BookState>(book->id());
    bookmarks = make<BookmarksViewModel>(book);
    container = make<BookContainerViewController>(NSCoder{});
    container->loadViewIfNeeded();
    container->contentsView()->addSubview(viewer->view());
    container->addChild(viewer);
    addFullViewConstraints(viewer->view(), container->contentsView());

    window = make<NSWindow>(NSRect{0, 0, 900, 700});
    root = make<BasicView>(NSRect{0, 0, 900, 700});
    bottomBar = make<BasicView>(NSRect{0, 0, 900, 44});
    workbookButton = make<TintedImageButton>(NSRect{0, 0, 28, 28});
    const auto page = container->view();
    for (const std::shared_ptr<NSView>& view : {page, std::shared_ptr<NSView>(bottomBar),
                                                std::shared_ptr<NSView>(workbookButton)}) {
      view->setTranslatesAutoresizingMaskIntoConstraints(false);
      root->addSubview(view);
    }
    NSLayoutConstraint::activate({
        page->topAnchor().constraintEqualTo(root->topAnchor(), 40),
        page->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        page->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        page->bottomAnchor().constraintEqualTo(bottomBar->topAnchor()),
        bottomBar->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        bottomBar->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        bottomBar->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        bottomBar->heightAnchor().constraintEqualToConstant(44),
        workbookButton->topAnchor().constraintEqualTo(root->topAnchor(), 6),
        workbookButton->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -12),
        workbookButton->widthAnchor().constraintEqualToConstant(28),
        workbookButton->heightAnchor().constraintEqualToConstant(28),
    });
    window->setContentView(root);

    coordinator = std::make_shared<BookNavBarCoordinator>(bookState, viewer, bookViewModel, readerViewModel,
                                                          delegate, bookmarks, nullptr);
    coordinator->start();
    container->populate(viewer, bookViewModel, readerViewModel, nullptr, delegate, nullptr, bookState, nullptr);
    coordinator->installNavBar(container, workbookButton, nullptr, bottomBar, nullptr);
    container->updateNavigationButtons(paginated);
    window->makeKeyAndOrderFront({});
    root->layoutSubtreeIfNeeded();
    settle();
    bar = coordinator->navBarVC();
  }

  void TearDown() override
  {
    if (container)
      container->tearDown();
    if (window)
      window->orderOut({});
  }

  // The book's own page list, as the reader coordinator hands it over.
  NavBarViewController::PageLabels bookPageLabels() const
  {
    NavBarViewController::PageLabels labels;
    if (const auto& items = readerViewModel->pageLabels())
      for (const auto& item : *items)
        labels.emplace_back(item.label(), item.location());
    return labels;
  }
  void deliverBookLabels() { bar->updatePageLabels(bookPageLabels()); }

  static void settle() { VirtualScheduler::current().runUntilIdle(); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  // The viewer goes to a place and the reports of its arrival come in.
  void goTo(const JQBookLocation& location)
  {
    viewer->navigate(location);
    settle();
  }
  std::string field() const { return bar->pageLabel()->stringValue(); }

  // The device's storage, where the book's reader state lives, in the account's database.
  DependencyValues deviceStore()
  {
    auto values = DependencyValues::current();
    AnonymousUserStorageEntityClient client;
    client.getOrCreateChild = [this](const std::string& name) { return storage.account->getOrCreateChild(name); };
    values.set(client);
    return values;
  }

  AccountStorage storage;
  DependencyScope deviceScope{deviceStore()};
  ViewerBookFixture framework;
  std::shared_ptr<Book> book;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<ReaderViewModel> readerViewModel;
  std::shared_ptr<BookReaderDelegate> delegate;
  std::shared_ptr<BookState> bookState;
  std::shared_ptr<BookmarksViewModel> bookmarks;
  std::shared_ptr<BookContainerViewController> container;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<BasicView> root;
  std::shared_ptr<BasicView> bottomBar;
  std::shared_ptr<TintedImageButton> workbookButton;
  std::shared_ptr<BookNavBarCoordinator> coordinator;
  std::shared_ptr<NavBarViewController> bar;
};
