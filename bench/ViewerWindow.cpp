// The plainest way to see a book file's first page, in a process of its own: the
// reading framework's viewer alone in a bare window, over a framework session of a
// fresh folder that knows the file as a side-loaded book. The start-up benchmark
// (StartupBench.cpp) times it from its start to its first page drawn, which the viewer
// logs, beside the whole application.
//
//   viewer_window BOOK-FILE WORK-FOLDER WIDTH HEIGHT
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"

#include "FrameworkBench.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
  if (argc != 5) {
    std::fprintf(stderr, "usage: viewer_window BOOK-FILE WORK-FOLDER WIDTH HEIGHT\n");
    return 2;
  }
  QApplication application(argc, argv);
  const fs::path book = argv[1];
  const fs::path work = argv[2];
  const double width = std::atof(argv[3]);
  const double height = std::atof(argv[4]);
  fs::create_directories(work / "side-loaded");
  fs::copy_file(book, work / "side-loaded" / book.filename(), fs::copy_options::overwrite_existing);
  LexivaneSession::configureForTesting({(work / "data").string(), (work / "cache").string(), [] { return Date::now(); },
                                        DemoRemoteService::factory(DemoService::shippedDirectory())});
  LexivaneSession::configure(std::make_shared<BenchConfig>((work / "side-loaded").string()), true);
  const auto session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
  session->applicationStartup();
  LexivaneLibraryService library;
  library.scanForSideLoadedBooks();
  const auto opened = library.getBook(book.filename().string());
  if (!opened) {
    std::fprintf(stderr, "viewer_window: the framework does not know %s\n", book.c_str());
    return 1;
  }
  std::shared_ptr<ViewerBookViewController> shown;
  auto showing = spawn(
      [](std::shared_ptr<Book> book, std::shared_ptr<ViewerBookViewController>* kept, double width,
         double height) -> Task<> {
        auto viewer = co_await ViewerBookViewController::init(book);
        *kept = viewer;
        viewer->loadViewIfNeeded();
        ViewerTestHooks::resize(*viewer, width, height);
        viewer->viewWillAppear();
        auto& window = viewer->view()->widget();
        window.resize(static_cast<int>(width), static_cast<int>(height));
        window.show();
        viewer->viewDidAppear();
      },
      opened, &shown, width, height);
  return application.exec();
}
