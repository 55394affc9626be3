// Files and links given to the application, as a person gives them: on the command
// line, from a second start, through the open panel; before and after sign-in.
#include "ApplicationRun.h"

#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSAppleEventManager.h"
#include "platform/appkit/app/NSOpenPanel.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/foundation/Bundle.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "platform/logging/LogCapture.h"
#include "support/DataHome.h"
#include "support/TemporaryDirectory.h"
#include "support/app/LiveClients.h"
#include "support/lexivane/AwaitTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A run over the demo service whose account is signed in a second after launch unless
// the test signs it out first; the user's files lie in a Downloads folder of their own.
struct FilesRun {
  FilesRun()
  {
    fs::create_directories(downloads);
    const fs::path samples = fs::path(Bundle::defaultResourcePath()) / "demo-service" / "sideload-samples";
    fs::copy_file(samples / "Garden-Notes.epub", downloads / "Garden-Notes.epub");
    fs::copy_file(samples / "Damaged-Book.epub", downloads / "Damaged-Book.epub");
  }

  static std::shared_ptr<WindowController> manager() { return ApplicationRun::manager(); }
  static std::shared_ptr<UserViewModel> user() { return manager()->appCoordinator()->userViewModel(); }
  static std::shared_ptr<LibraryCoordinator> library() { return manager()->libraryCoordinator; }
  static URL file(const fs::path& path) { return URL::fileURL(path.string()); }
  fs::path sideLoaded() const { return manager()->appConfig->getSideLoadedBooksFolder(); }
  // How many times the window manager handed copied files to the library so far.
  long handOvers() const
  {
    const auto lines = log.lines();
    return std::count_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.message == "handleFileURLs - calling postSideLoading";
    });
  }
  static void signIn()
  {
    user()->signedIn = true;
    ApplicationRun::advance(0);
  }
  // The library starts, its first book list arrives, and what waited is taken up.
  void libraryStarts()
  {
    const auto before = handOvers();
    signIn();
    manager()->libraryViewModel.lock()->_booksInLicense.onNext(LibraryViewModel_V2::BookList{});
    ApplicationRun::advance(0.9);
    EXPECT_EQ(handOvers(), before) << "not before the reopening step";
    ApplicationRun::advance(1.0);
  }
  static std::vector<NSModalSession::Record> sheets() { return ModalScripts::records(); }
  // Answers the next sheet with its first (true) or second button, keeping its text.
  static void answerSheet(bool first, std::vector<std::string>& said)
  {
    inspectThen(
        [&said](NSWindow& window) {
          if (const auto sheet = sheetController<AskQuestionViewController>(window))
            said.push_back(sheet->questionLabel()->stringValue());
        },
        [first](NSWindow& window) {
          const auto sheet = sheetController<AskQuestionViewController>(window);
          clickButton(*(first ? sheet->okButton() : sheet->cancelButton()));
        });
  }

  DependencyScope clients{liveClients()};
  LogCapture log;
  TemporaryDirectory home{"opened-files"};
  DataHome dataHome{home.path() / "data"};
  fs::path downloads = home.path() / "Downloads";
  ApplicationRun run;
};

TEST(OpenedFiles, AFileOnTheCommandLineWaitsForSignInAndIsSideLoadedOnce)
{
  FilesRun files;
  files.run.harness.launch({(files.downloads / "Garden-Notes.epub").string()});
  FilesRun::manager()->handleApplicationClose(false);
  files.run.harness.launch({(files.downloads / "Garden-Notes.epub").string()});
  ApplicationRun::advance(1.0);
  ASSERT_FALSE(FilesRun::user()->signedIn.value());
  EXPECT_EQ(FilesRun::manager()->pendingURLS.size(), 1u) << "held until someone signs in";
  EXPECT_FALSE(fs::exists(files.sideLoaded() / "Garden-Notes.epub"));

  files.libraryStarts();
  EXPECT_TRUE(fs::exists(files.sideLoaded() / "Garden-Notes.epub")) << "a book: it stays";
  EXPECT_EQ(files.handOvers(), 1);
  EXPECT_TRUE(FilesRun::manager()->libraryViewModel.lock()->libraryService().getBook("Garden-Notes.epub"))
      << "the library scanned the folder";
  EXPECT_TRUE(FilesRun::sheets().empty()) << "one new book opens without a summary";
  EXPECT_TRUE(FilesRun::manager()->pendingURLS.empty());

  FilesRun::user()->signedIn = false;
  files.libraryStarts();
  ASSERT_TRUE(FilesRun::library());
  EXPECT_EQ(files.handOvers(), 1) << "a later sign-in imports nothing again";
  EXPECT_TRUE(FilesRun::sheets().empty()) << "and asks nothing";
}

TEST(OpenedFiles, OfTwoBatchesBeforeSignInFromLaterStartsOnlyTheSecondIsSideLoaded)
{
  FilesRun files;
  files.run.harness.launch();
  ApplicationRun::advance(1.0);
  const auto deliver = [](const fs::path& path) {
    auto list = NSAppleEventDescriptor::list();
    list->insert(NSAppleEventDescriptor::descriptor(path.string()), 0);
    auto event = NSAppleEventDescriptor::appleEvent(kCoreEventClass, kAEOpenDocuments);
    event->setParam(list, keyDirectObject);
    NSAppleEventManager::shared().dispatch(event);
    ApplicationRun::advance(0);
  };
  deliver(files.downloads / "Damaged-Book.epub");
  deliver(files.downloads / "Garden-Notes.epub");

  files.libraryStarts();
  EXPECT_EQ(files.handOvers(), 1);
  EXPECT_TRUE(fs::exists(files.sideLoaded() / "Garden-Notes.epub"));
  EXPECT_FALSE(fs::exists(files.sideLoaded() / "Damaged-Book.epub")) << "never copied";
  EXPECT_TRUE(FilesRun::sheets().empty()) << "the one new book needs no summary";
}

TEST(OpenedFiles, TheSameNameAsksToOverwriteAndNoKeepsTheOldFile)
{
  FilesRun files;
  files.run.harness.launch();
  ApplicationRun::advance(1.0);
  FilesRun::signIn();
  const auto manager = FilesRun::manager();
  // An earlier import under the same name, a different book, known to the library.
  fs::create_directories(files.sideLoaded());
  const fs::path older = fs::path(Bundle::defaultResourcePath()) / "demo-service" / "books" / "9780000000019.epub";
  fs::copy_file(older, files.sideLoaded() / "Garden-Notes.epub");
  manager->libraryViewModel.lock()->libraryService().scanForSideLoadedBooks();
  ApplicationRun::advance(0.1);

  std::vector<std::string> said;
  FilesRun::answerSheet(false, said);
  FilesRun::answerSheet(true, said);
  manager->openFiles({FilesRun::file(files.downloads / "Garden-Notes.epub")});
  ApplicationRun::advance(2.0);
  ASSERT_EQ(FilesRun::sheets().size(), 2u);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "File Garden-Notes.epub already exists, do you want to overwrite it?");
  EXPECT_EQ(said[1], "Previous successful imports 1:\n") << "told, with no new file; the old book is kept";
  EXPECT_TRUE(contents(files.sideLoaded() / "Garden-Notes.epub") == contents(older));
  EXPECT_EQ(files.handOvers(), 1);

  FilesRun::answerSheet(true, said);
  manager->openFiles({FilesRun::file(files.downloads / "Garden-Notes.epub")});
  ApplicationRun::advance(2.0);
  EXPECT_TRUE(contents(files.sideLoaded() / "Garden-Notes.epub") == contents(files.downloads / "Garden-Notes.epub"));
  EXPECT_EQ(files.handOvers(), 2);
  EXPECT_EQ(FilesRun::sheets().size(), 3u) << "the one new book opens without a summary";

  // Opening the folder's own copy asks nothing, keeps the book and copies no new file:
  // the summary lists the folder's book as a previous import.
  FilesRun::answerSheet(true, said);
  manager->openFiles({FilesRun::file(files.sideLoaded() / "Garden-Notes.epub")});
  ApplicationRun::advance(2.0);
  EXPECT_EQ(FilesRun::sheets().size(), 4u);
  EXPECT_EQ(said.back(), "Previous successful imports 1:\n");
  EXPECT_TRUE(contents(files.sideLoaded() / "Garden-Notes.epub") == contents(files.downloads / "Garden-Notes.epub"));
}

TEST(OpenedFiles, AMissingFileIsReportedOnceTheRestArrivesAndADamagedBookIsNotTakenUp)
{
  FilesRun files;
  files.run.harness.launch();
  ApplicationRun::advance(1.0);
  FilesRun::signIn();
  std::vector<std::string> said;
  FilesRun::answerSheet(true, said);
  FilesRun::answerSheet(true, said);
  FilesRun::manager()->openFiles({FilesRun::file(files.downloads / "Gone.epub"),
                                  FilesRun::file(files.downloads / "Damaged-Book.epub"),
                                  FilesRun::file(files.downloads / "Garden-Notes.epub")});
  ApplicationRun::advance(2.0);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "Book could not be imported") << "one report";
  EXPECT_TRUE(said[1].starts_with("Successfully imported 1:\n'")) << said[1];
  EXPECT_TRUE(said[1].ends_with("' - 'Garden-Notes.epub'\n\nFailed importing 1:\n'Damaged-Book.epub' - not a ZIP\n\n")) << said[1];
  EXPECT_EQ(files.handOvers(), 1);
  EXPECT_FALSE(fs::exists(files.sideLoaded() / "Damaged-Book.epub")) << "copied, then deleted as no book";
  const auto& service = FilesRun::manager()->libraryViewModel.lock()->libraryService();
  EXPECT_FALSE(service.getBook("Damaged-Book.epub")) << "not a book of the library";
  EXPECT_TRUE(service.getBook("Garden-Notes.epub"));
}

// A book chosen through a symbolic link, here a relative one, is copied as the book
// itself: a copied link would point nowhere from the folder, and the book was refused.
TEST(OpenedFiles, ABookChosenThroughALinkIsCopiedItself)
{
  FilesRun files;
  fs::create_symlink("Garden-Notes.epub", files.downloads / "Linked-Notes.epub");
  files.run.harness.launch();
  ApplicationRun::advance(1.0);
  FilesRun::signIn();
  FilesRun::manager()->openFiles({FilesRun::file(files.downloads / "Linked-Notes.epub")});
  ApplicationRun::advance(2.0);
  EXPECT_TRUE(FilesRun::sheets().empty()) << "one new book opens without a summary";
  const auto copied = files.sideLoaded() / "Linked-Notes.epub";
  EXPECT_FALSE(fs::is_symlink(copied));
  EXPECT_EQ(contents(copied), contents(files.downloads / "Garden-Notes.epub"));
  EXPECT_TRUE(FilesRun::manager()->libraryViewModel.lock()->libraryService().getBook("Linked-Notes.epub"));
}

TEST(OpenedFiles, OnlyTheFirstReadableLinkCountsAndTokensStayOutOfTheLog)
{
  FilesRun files;
  files.run.harness.launch();
  ApplicationRun::advance(1.0);
  LogCapture capture;
  const auto manager = FilesRun::manager();
  const auto count = [&capture](const std::string& start) {
    const auto lines = capture.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const auto& line) { return line.message.starts_with(start); });
  };

  std::vector<std::string> said;
  FilesRun::answerSheet(true, said);
  manager->openFiles({*URL::parse("zpx://unknown-kind/1"), *URL::parse("zpx://book/9780000000019")});
  EXPECT_EQ(count("handleZPXLink(zpx://unknown-kind/1)"), 2) << "the window manager's line and the coordinator's";
  EXPECT_EQ(count("handleZPXLink(zpx://book/"), 0) << "only the first link counts";
  EXPECT_EQ(said, std::vector<std::string>{"Book could not be imported"}) << "the framework cannot read it";

  manager->openFiles({*URL::parse("lexishelf://callback?access_token=SECRET-TOKEN")});
  for (const auto& line : capture.lines())
    EXPECT_EQ(line.message.find("SECRET-TOKEN"), std::string::npos) << line.message;

  // A link argument that is no URL is dropped before it reaches the window manager.
  const auto before = count("openFiles(");
  auto event = NSAppleEventDescriptor::appleEvent(kInternetEventClass, kAEGetURL);
  event->setParam(NSAppleEventDescriptor::descriptor("zpx://book/bad link"), keyDirectObject);
  NSAppleEventManager::shared().dispatch(event);
  EXPECT_EQ(count("openFiles("), before);
  event->setParam(NSAppleEventDescriptor::descriptor("zpx://book/9780000000019"), keyDirectObject);
  NSAppleEventManager::shared().dispatch(event);
  EXPECT_EQ(count("openFiles([zpx://book/9780000000019])"), 1);
}

TEST(OpenedFiles, TheCopysLogLineHidesTheUsersFolderAndTheOpenPanelOffersEpubFilesOnly)
{
  FilesRun files;
  files.run.harness.launch();
  const auto manager = FilesRun::manager();
  LogCapture capture;
  manager->filterDumpURLS(*URL::parse("file:///home/robin/Downloads/a.epub"),
                          *URL::parse("file:///Users/robin/Books/Sideloaded/"));
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_EQ(capture.lines().back().message,
            "addSideLoadedBooks file:///home/USER/Downloads/a.epub to file:///Users/USER/Books/Sideloaded/");

  NSOpenPanel panel;
  struct Case {
    const char* url;
    bool enabled;
  } cases[] = {{"file:///tmp/Book.EPUB", true}, {"file:///tmp/book.epub", true}, {"file:///tmp/book.pdf", false},
               {"file:///tmp/epub/", false}, {"file:///tmp/book", false}};
  for (const auto& item : cases)
    EXPECT_EQ(manager->panel(panel, *URL::parse(item.url)), item.enabled) << item.url;
}

} // namespace
