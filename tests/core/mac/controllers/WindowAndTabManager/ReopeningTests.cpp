#include "LibraryWithBooks.h"

#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSView.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::pair<std::string, std::string>> threeBooks{
    {"978-1", "Tides"}, {"978-2", "Harbour"}, {"978-3", "Lighthouses"}};

// The library model's first list of the account's books, as a fetch delivers it.
void publishBooks()
{
  std::vector<std::shared_ptr<BookViewModel>> books;
  for (const auto& [id, title] : threeBooks)
    books.push_back(library::book(id, title));
  ApplicationRun::manager()->libraryViewModel.lock()->_booksInLicense.onNext(books);
}

std::vector<std::string> openReaders()
{
  std::vector<std::string> ids;
  for (const auto& controller : ApplicationRun::manager()->windowControllers)
    if (auto reader = std::dynamic_pointer_cast<BookViewController>(controller->contentViewController()))
      ids.push_back(reader->bookID());
  return ids;
}

bool started(const std::string& id)
{
  const auto reader = library::reader(id);
  return reader && reader->readerCoordinator && reader->readerCoordinator->lexivaneCoordinator;
}

// A launch over the same data: the library, its first book list, and a second later
// the reopen step.
void relaunch(library::Run& run)
{
  library::relaunch(run);
  publishBooks();
  ApplicationRun::advance(1.0);
}

// Three books open as tabs, the second one in front, as a person leaves them.
void openThreeBooksFocusingTheSecond(library::Run& run)
{
  library::start(run);
  publishBooks();
  ApplicationRun::advance(1.0);
  for (const auto& [id, title] : threeBooks)
    library::open(library::book(id, title));
  library::reader("978-2")->view()->window()->makeKeyAndOrderFront({});
}

} // namespace

TEST(Reopening, AfterACleanQuitTheBooksReopenInOrderWithoutAskingTheFocusedOneInFront)
{
  library::Run run;
  run.launch();
  openThreeBooksFocusingTheSecond(run);
  ASSERT_TRUE(run.harness.quit());

  relaunch(run);
  EXPECT_TRUE(ModalScripts::records().empty()) << "no question after a clean quit";
  EXPECT_EQ(openReaders(), (std::vector<std::string>{"978-1", "978-2", "978-3"}));
  ApplicationRun::advance(0);
  EXPECT_TRUE(library::reader("978-2")->view()->window()->isKeyWindow());
  EXPECT_TRUE(started("978-2")) << "the focused book starts at once";
  EXPECT_FALSE(started("978-1"));
  ApplicationRun::advance(2.0);
  EXPECT_TRUE(started("978-1") && started("978-3")) << "the others two seconds later";

  publishBooks();
  ApplicationRun::advance(1.0);
  EXPECT_EQ(openReaders().size(), 3u) << "one reopen step per library session";
  run.harness.quit();
}

TEST(Reopening, AfterAnUncleanEndTheUserIsAskedOnce)
{
  std::string answer; // the person's answer in the next run
  library::Run run([&answer] {
    if (!answer.empty())
      ModalScripts::pressButton(answer);
  });
  run.launch();
  openThreeBooksFocusingTheSecond(run);
  run.harness.drop();

  answer = "Yes";
  relaunch(run);
  EXPECT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_EQ(openReaders(), (std::vector<std::string>{"978-1", "978-2", "978-3"}));
  run.harness.drop();

  answer = "No";
  relaunch(run);
  EXPECT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_TRUE(openReaders().empty());
  EXPECT_TRUE(library::ids(ApplicationRun::manager()->bookOpenHistory).empty());
  EXPECT_EQ(library::recentTitles().size(), 6u) << "Open Recent keeps the three books";
  EXPECT_TRUE(ApplicationRun::mainWindow()->isKeyWindow()) << "the library comes to the front";
  run.harness.drop();

  answer.clear();
  relaunch(run);
  EXPECT_TRUE(ModalScripts::records().empty()) << "nothing left to reopen: nothing to ask";
  EXPECT_TRUE(openReaders().empty());
  run.harness.quit();
}

TEST(Reopening, AfterCloseAllNothingReopens)
{
  library::Run run;
  run.launch();
  openThreeBooksFocusingTheSecond(run);
  WindowController::closeAllWindows();
  ASSERT_TRUE(run.harness.quit());
  relaunch(run);
  EXPECT_TRUE(openReaders().empty());
  run.harness.quit();
}

TEST(Reopening, ALibraryStoppedBeforeTheReopenStepReopensNothing)
{
  library::Run run;
  run.launch();
  openThreeBooksFocusingTheSecond(run);
  ASSERT_TRUE(run.harness.quit());
  library::relaunch(run);
  publishBooks();
  ApplicationRun::manager()->onSignOut(false);
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(openReaders().empty());
  EXPECT_EQ(NSApp->windows().size(), 1u);
  run.harness.quit();
}

// A run that began after an unclean end asks once; a sign-out ends that run's session
// cleanly, so the next sign-in in the same run reopens the books without asking. The
// new session is marked running again, so that a crash in it is noticed next time.
TEST(Reopening, AfterASignOutAndSignInTheBooksReopenWithoutAsking)
{
  bool answering = false;
  library::Run run([&answering] {
    if (answering)
      ModalScripts::pressButton("Yes");
  });
  run.launch();
  openThreeBooksFocusingTheSecond(run);
  run.harness.drop();

  answering = true;
  relaunch(run);
  ASSERT_EQ(ModalScripts::records().size(), 1u) << "asked after the unclean end";
  ASSERT_EQ(openReaders().size(), 3u);

  const auto manager = ApplicationRun::manager();
  manager->onSignOut(false);
  EXPECT_FALSE(run.dirtyExitOnDisk());
  const auto coordinator = manager->appCoordinator();
  manager->startLibrary(coordinator->session(), coordinator->userViewModel(), coordinator->appConfig());
  EXPECT_TRUE(run.dirtyExitOnDisk()) << "the new library session runs";
  publishBooks();
  ApplicationRun::advance(1.0);
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "no question after a clean sign-out";
  EXPECT_EQ(openReaders(), (std::vector<std::string>{"978-1", "978-2", "978-3"}));
  run.harness.quit();
}
