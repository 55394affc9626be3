// Books opened in the framework's viewer in runs of the whole application: the reader
// is wired once the viewer exists, checks the book for updates on its own schedule,
// and a book that cannot be opened is explained and its window closed.
#include "LibraryWithBooks.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double hours = 3600;

// The quiet update checks of the book the library coordinator was asked for.
int updateChecks(const LogCapture& log, const std::string& id)
{
  const auto lines = log.lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const CapturedLogLine& line) {
    return line.message == "checkForBookUpdate(" + id + ",false)";
  }));
}

bool logged(const LogCapture& log, const std::string& function, const std::string& message)
{
  const auto lines = log.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const CapturedLogLine& line) {
    return line.function == function && line.message == message;
  });
}

std::filesystem::path sample(const std::string& name)
{
  return std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "sideload-samples" / name;
}

struct SignedIn {
  SignedIn()
  {
    run.launch();
    library::start(run);
  }
  ~SignedIn() { run.harness.quit(); }

  library::Run run;
};

} // namespace

TEST(ReaderSession, ABookOpensInTheViewerAndIsWiredAfterItsLocations)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(0);

  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader);
  const auto& coordinator = reader->readerCoordinator;
  const auto viewer = coordinator->lexivaneBookVC.lock();
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->view()->window(), reader->view()->window()) << "the viewer shows in the reader's window";
  EXPECT_TRUE(coordinator->readerViewModel.lock());
  EXPECT_EQ(viewer->bookReaderDelegate(),
            std::static_pointer_cast<JQBookReaderDelegate>(coordinator->bookReaderDelegate.lock()));
  ASSERT_TRUE(coordinator->bookPanelsCoordinator) << "wired although a help address is missing";
  EXPECT_TRUE(coordinator->lexivaneCoordinator->contextMenuCoordinator);
  EXPECT_TRUE(logged(log, "createLexivaneBookVC()", "Attempting to open EPUB Book 978-1 'Tides'"));
  EXPECT_TRUE(logged(log, "start()", "End of Init of LexivaneCoordinator for EPUB 978-1 'Tides'"));
  EXPECT_TRUE(logged(log, "initSuccess()", "...created book window for EPUB 978-1 'Tides'"));
}

TEST(ReaderSession, AnOpenBookIsCheckedForUpdatesTenSecondsInThenEveryFortyEightHours)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(9.9);
  EXPECT_EQ(updateChecks(log, "978-1"), 0);
  ApplicationRun::advance(0.2);
  EXPECT_EQ(updateChecks(log, "978-1"), 1);
  const auto& next = library::reader("978-1")->readerCoordinator->lexivaneCoordinator->updateCheckTimer();
  EXPECT_TRUE(next->isValid());
  EXPECT_EQ(next->timeInterval(), 48 * hours);
}

TEST(ReaderSession, AReaderClosedWithinTenSecondsOrARecentCheckMeansNoCheck)
{
  SignedIn app;
  LogCapture log;
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(5);
  ApplicationRun::manager()->close(library::book("978-1", "Tides"));
  ApplicationRun::advance(20);
  EXPECT_EQ(updateChecks(log, "978-1"), 0) << "closed within ten seconds";

  const auto checks = DependencyKey<AnonymousUserStorageEntityClient>::liveValue().getOrCreateChild(
      UserState::lastCheckForUpdatedBookKey);
  ASSERT_TRUE(checks);
  checks->setFloat(Date::now().timeIntervalSince1970() - 47 * hours,
                   std::string(UserState::lastCheckForUpdatedBookKey) + "978-2");
  library::open(library::book("978-2", "Harbour"));
  ApplicationRun::advance(11);
  EXPECT_EQ(updateChecks(log, "978-2"), 0) << "the last check is 47 hours old";
  EXPECT_TRUE(library::reader("978-2")->readerCoordinator->lexivaneCoordinator->updateCheckTimer()->isValid())
      << "the next attempt waits 48 hours";
}

TEST(ReaderSession, ABookThatCannotBeOpenedIsExplainedAndItsWindowCloses)
{
  SignedIn app;
  const struct {
    std::string id;
    std::filesystem::path file;
    bool deleted;
    std::string message;
  } cases[] = {
      {"978-5", sample("Garden-Notes.epub"), true, "The book was not on the device."},
      {"978-6", sample("Damaged-Book.epub"), false,
       "This content is corrupted. Would you like me to delete the downloaded version of the book and download it "
       "again for you?"},
  };
  for (const auto& each : cases) {
    const auto book = std::make_shared<BookViewModel>(ReadableBooks::shared().book(each.id, "Lost", each.file));
    std::vector<std::string> shown;
    inspectThen(
        [&shown](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          shown = {sheet->headerLabel()->stringValue(), sheet->questionLabel()->stringValue()};
        },
        [](NSWindow& window) { clickButton(*sheetController<AskQuestionViewController>(window)->cancelButton()); });
    library::open(book);
    ASSERT_TRUE(library::reader(each.id));
    if (each.deleted)
      std::filesystem::remove(ReadableBooks::shared().file(each.id));
    ApplicationRun::advance(0);
    EXPECT_FALSE(library::reader(each.id)) << each.id << ": its window closed";
    EXPECT_EQ(shown, (std::vector<std::string>{"The book “Lost” could not be opened.", each.message}));
    EXPECT_TRUE(book->book()->isDownloaded() != each.deleted) << "Cancel leaves the book alone";
  }
}
