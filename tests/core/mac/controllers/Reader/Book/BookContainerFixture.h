#pragma once

#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/ReaderFixtures.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/ViewerDriver.h"

#include <filesystem>
#include <string>
#include <vector>

// The demo book the container shows (BookContainerTests.cpp).
std::filesystem::path demoBookFile();

// A navigation bar that writes down the pages it is asked to turn.
class RecordingNavBar : public NavBarViewController {
public:
  void nextPage(bool viewerPageOnly) override { turns.push_back(viewerPageOnly ? "next viewer" : "next"); }
  void previousPage() override { turns.push_back("previous"); }
  std::vector<std::string> turns;
};

// The book container of a reader over the framework's viewer of a demo book, scrolled,
// in a window: the reader's view model and the viewer's callback bridge are real.
class BookContainerTest : public testing::Test {
protected:
  void SetUp() override
  {
    registerUIKitScenes();
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
    book = framework.sideLoad(demoBookFile(), "tides.epub");
    viewer = awaitTask(ViewerBookViewController::init(book));
    bookViewModel = std::make_shared<BookViewModel>(book);
    readerViewModel = ReaderViewModel::make(bookViewModel, viewer, nullptr);
    delegate = std::make_shared<BookReaderDelegate>(readerViewModel, viewer);
    viewer->setBookReaderDelegate(delegate);
    viewer->setContinuousScroll(false);
    bookState = std::make_shared<BookState>(book->id());
    container = make<BookContainerViewController>(NSCoder{});
    container->loadViewIfNeeded();
    const auto contents = container->contentsView();
    contents->addSubview(viewer->view());
    container->addChild(viewer);
    addFullViewConstraints(viewer->view(), contents);
    window = make<NSWindow>(NSRect{0, 0, 800, 600});
    window->setContentViewController(container);
  }

  void TearDown() override
  {
    container->tearDown();
    window->orderOut({});
  }

  // Binds the container, with the bar installed, and shows the window.
  // The container holds the book's model weakly: the fixture keeps the one shown.
  void populate(std::shared_ptr<BookViewModel> shown = nullptr)
  {
    shownModel = shown ? shown : bookViewModel;
    container->navBarVC = navBar;
    container->populate(viewer, shownModel, readerViewModel, nullptr, delegate, nullptr, bookState, nullptr);
    window->makeKeyAndOrderFront({});
    settle();
  }

  // Lets a button animation end.
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  bool backShown() const { return !container->backButton()->isHidden(); }
  bool forwardShown() const { return !container->forwardButton()->isHidden(); }
  bool progressShown() const { return !container->progressView()->isHidden(); }

  AccountStorage storage;
  ViewerBookFixture framework;
  std::shared_ptr<Book> book;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<BookViewModel> shownModel;
  std::shared_ptr<ReaderViewModel> readerViewModel;
  std::shared_ptr<BookReaderDelegate> delegate;
  std::shared_ptr<BookState> bookState;
  std::shared_ptr<BookContainerViewController> container;
  std::shared_ptr<RecordingNavBar> navBar = std::make_shared<RecordingNavBar>();
  std::shared_ptr<NSWindow> window;
};
