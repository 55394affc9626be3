#pragma once

#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/util/BookState.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderFixtures.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "platform/lexivane/viewer/ViewerEpub.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/ViewerDriver.h"

#include <memory>
#include <string>

// The four kinds of book the Display tab tells apart.
enum class BookKind { withContentControls, withoutContentControls, pdf, prePaginated };

// A real viewer of a book of one kind with its reader view model, book state and
// preferences coordinator; the settings are stored in a database of the test's own.
class DisplayFixture {
public:
  explicit DisplayFixture(BookKind kind)
  {
    registerUIKitScenes();
    registerReaderScenes();
    book = bookOf(kind);
    viewer = awaitTask(ViewerBookViewController::init(book));
    viewer->loadViewIfNeeded();
    // The reader's window, where announcements are posted.
    window = make<NSWindow>(NSRect{0, 0, 900, 700});
    window->contentView()->addSubview(viewer->view());
    window->makeKeyAndOrderFront({});
    ViewerTestHooks::resize(*viewer, 900, 700);
    viewer->viewWillAppear();
    viewer->viewDidAppear();
    settle();
    bookViewModel = std::make_shared<BookViewModel>(book);
    readerViewModel = ReaderViewModel::make(bookViewModel, viewer, nullptr);
    bookState = std::make_shared<BookState>(book->id());
    preferences = std::make_shared<PreferencesCoordinator>(viewer, nullptr, readerViewModel, bookState, userState,
                                                           nullptr, book->id(),
                                                           book->contentKind() == JQContentKindEnum::epub);
    preferences->start();
    settle();
  }

  ~DisplayFixture() { window->orderOut({}); }

  static void settle() { VirtualScheduler::current().runUntilIdle(); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  AccountStorage storage;
  DependencyScope deviceScope{deviceStore()};
  ViewerBookFixture framework;
  std::shared_ptr<Book> book;
  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<ReaderViewModel> readerViewModel;
  std::shared_ptr<BookState> bookState;
  std::shared_ptr<UserState> userState = std::make_shared<UserState>();
  std::shared_ptr<PreferencesCoordinator> preferences;

private:
  DependencyValues deviceStore()
  {
    auto values = DependencyValues::current();
    auto client = DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue();
    client.getOrCreateChild = [this](const std::string& name) { return storage.account->getOrCreateChild(name); };
    values.set(client);
    return values;
  }

  std::shared_ptr<Book> epub(const ViewerEpub& epub, const std::string& name)
  {
    const auto file = framework.fixture.root() / ("written-" + name);
    epub.write(file);
    return framework.sideLoad(file, name);
  }

  std::shared_ptr<Book> bookOf(BookKind kind)
  {
    switch (kind) {
    case BookKind::withContentControls:
    case BookKind::withoutContentControls:
      framework.fixture.config->contentControls = kind == BookKind::withContentControls;
      return epub(ViewerEpub::withChapters(2, 6), "reflowing.epub");
    case BookKind::pdf: {
      const auto bytes = readFile(std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf");
      framework.fixture.writeDemoFile("books/charts.pdf", bytes);
      framework.fixture.service["books"].push_back({{"id", "978-9"}, {"file", "books/charts.pdf"}, {"version", "1"},
                                                    {"sizeBytes", bytes.size()}, {"sha256", sha256Of(bytes)}});
      framework.fixture.service["accounts"][0]["books"].push_back({{"id", "978-9"}});
      framework.fixture.writeService();
      awaitTask(framework.library.refresh(nullptr));
      auto pdf = framework.library.getBook("978-9");
      awaitTask(pdf->download(nullptr));
      return pdf;
    }
    case BookKind::prePaginated: {
      auto fixed = ViewerEpub::withChapters(2, 2);
      fixed.prePaginated = true;
      return epub(fixed, "fixed.epub");
    }
    }
    return nullptr;
  }
};
