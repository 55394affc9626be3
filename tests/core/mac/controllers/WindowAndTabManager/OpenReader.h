#pragma once

#include "LibraryWithBooks.h"

#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/JQPopupMenuLocation.h"

#include <functional>
#include <memory>

// The signed-in application, for runs that open readers. `prepare` changes the demo
// service or the framework's settings before the first launch.
struct SignedIn {
  explicit SignedIn(const std::function<void(DemoServiceFixture&)>& prepare = {})
  {
    if (prepare) {
      prepare(run.harness.framework());
      run.harness.framework().writeService();
    }
    run.launch();
    library::start(run);
  }
  ~SignedIn() { run.harness.quit(); }

  library::Run run;
};

// An open reader of a demo book, its viewer shown and its features wired.
struct OpenReader : SignedIn {
  OpenReader()
  {
    library::open(library::book("978-1", "Tides"));
    ApplicationRun::advance(0);
    coordinator = library::reader("978-1")->readerCoordinator;
    delegate = coordinator->bookReaderDelegate.lock();
    viewer = coordinator->lexivaneBookVC.lock();
  }
  std::shared_ptr<JQPopupMenuLocation> place() const
  {
    return std::make_shared<JQPopupMenuLocation>(viewer->view(), NSRect{10, 10, 40, 12});
  }

  std::shared_ptr<ReaderCoordinator> coordinator;
  std::shared_ptr<BookReaderDelegate> delegate;
  std::shared_ptr<ViewerBookViewController> viewer;
};
