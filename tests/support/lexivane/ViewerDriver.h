#pragma once

#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"
#include "support/lexivane/RecordingReaderDelegate.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// A signed-in session over a small demo service whose books come from the side-loaded
// folder: a test drops EPUB files there and gets their books, on the device.
class ViewerBookFixture {
public:
  ViewerBookFixture()
  {
    std::filesystem::create_directories(sideLoaded());
    fixture.config->sideLoadedFolder = sideLoaded().string();
    fixture.configure();
    session = fixture.createSession();
    session->applicationStartup();
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  }

  std::filesystem::path sideLoaded() const { return fixture.root() / "side-loaded"; }

  // The book of an EPUB file copied into the side-loaded folder under `name`.
  std::shared_ptr<Book> sideLoad(const std::filesystem::path& file, const std::string& name)
  {
    std::filesystem::copy_file(file, sideLoaded() / name, std::filesystem::copy_options::overwrite_existing);
    return scanned(name);
  }
  std::shared_ptr<Book> scanned(const std::string& name)
  {
    library.scanForSideLoadedBooks();
    VirtualScheduler::current().runUntilIdle();
    auto book = library.getBook(name);
    if (!book)
      throw std::runtime_error("The side-loaded book " + name + " was not registered.");
    return book;
  }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  LexivaneLibraryService library;
};

// A real viewer of a book, its view laid out offscreen at a given size, its delegate
// recording every call. Each action runs the virtual clock until nothing is left to do,
// so that what the viewer reports on later turns has arrived.
class ViewerDriver {
public:
  explicit ViewerDriver(std::shared_ptr<Book> book, double width = 800, double height = 600)
  {
    viewer_ = awaitTask(ViewerBookViewController::init(std::move(book)));
    viewer_->setBookReaderDelegate(delegate_);
    viewer_->loadViewIfNeeded();
    ViewerTestHooks::resize(*viewer_, width, height);
  }

  // Appears (which lays out and reports the first arrival).
  ViewerDriver& show()
  {
    viewer_->viewWillAppear();
    viewer_->viewDidAppear();
    settle();
    return *this;
  }
  void settle() { VirtualScheduler::current().runUntilIdle(); }

  ViewerBookViewController& viewer() { return *viewer_; }
  std::shared_ptr<ViewerBookViewController> viewerPointer() { return viewer_; }
  RecordingReaderDelegate& delegate() { return *delegate_; }

  void nextPage() { viewer_->nextPage(); settle(); }
  void previousPage() { viewer_->previousPage(); settle(); }
  void navigate(const JQBookLocation& location) { viewer_->navigate(location); settle(); }
  void back() { viewer_->back(); settle(); }
  void resize(double width, double height)
  {
    ViewerTestHooks::resize(*viewer_, width, height);
    settle();
  }
  void scrollBy(double dy)
  {
    ViewerTestHooks::scrollBy(*viewer_, dy);
    VirtualScheduler::current().advance(0.3);
    settle();
  }
  void setTextSize(int size) { viewer_->setTextSize(size); settle(); }
  void setContinuous(bool continuous) { viewer_->setContinuousScroll(continuous); settle(); }
  void click(NSPoint at, int count = 1) { ViewerTestHooks::click(*viewer_, at, count); settle(); }
  void rightClick(NSPoint at) { ViewerTestHooks::rightClick(*viewer_, at); settle(); }
  void drag(NSPoint from, NSPoint to) { ViewerTestHooks::drag(*viewer_, from, to); settle(); }

  std::optional<JQBookLocation> location() const { return viewer_->currentLocation(); }
  std::int32_t spine() const { return ViewerTestHooks::spineIndex(*viewer_); }
  int page() const { return ViewerTestHooks::pageIndex(*viewer_); }
  int pageCount() const { return ViewerTestHooks::chapterPageCount(*viewer_); }
  // Whether the page, spread or view shows the location.
  bool shows(const JQBookLocation& location) const { return ViewerTestHooks::shows(*viewer_, location); }

private:
  std::shared_ptr<ViewerBookViewController> viewer_;
  std::shared_ptr<RecordingReaderDelegate> delegate_ = std::make_shared<RecordingReaderDelegate>();
};
