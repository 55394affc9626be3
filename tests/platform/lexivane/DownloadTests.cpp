#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/remote/NetworkMonitor.h"

#include "support/lexivane/FullDisk.h"

#include "LibraryFixture.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace {

// A book of a little over 1 MiB: five chunks, about a second of download at the
// default rate.
std::string largeBook(unsigned seed = 7)
{
  auto entries = TestEpub{}.entries();
  std::string noise(1 << 20, '\0');
  std::mt19937 random(seed);
  for (auto& byte : noise)
    byte = static_cast<char>(random());
  entries.push_back({"OEBPS/images/noise.bin", noise});
  TemporaryDirectory folder("large-book");
  writeZip(folder.path() / "large.epub", entries);
  return readFile(folder.path() / "large.epub");
}

class DownloadTest : public LibraryTest {
protected:
  void SetUp() override
  {
    LibraryTest::SetUp();
    bytes = largeBook();
    setBookFile("978-1", bytes);
    openSession();
    signInAndRefresh();
    book = bookNamed("978-1");
    journal.clear();
  }

  std::vector<std::string> libraryFiles() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(libraryFolder()))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }

  LexivaneError downloadFailure()
  {
    try {
      awaitTask(book->download(nullptr));
    } catch (const LexivaneError& error) {
      return error;
    }
    ADD_FAILURE() << "the download did not fail";
    return LexivaneError::notFound("");
  }

  std::string bytes;
  std::shared_ptr<Book> book;
};

TEST_F(DownloadTest, CopiesInChunksWithRisingProgressThenInstalls)
{
  std::vector<double> progress;
  const double started = VirtualScheduler::current().now();
  awaitTask(book->download([&](const ProgressEvent& event) { progress.push_back(std::get<ProgressUpdate>(event).fraction); }));
  ASSERT_EQ(progress.size(), 6u) << "0.0, then one per 256 KiB chunk";
  EXPECT_EQ(progress.front(), 0.0);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_NEAR(VirtualScheduler::current().now() - started, static_cast<double>(bytes.size()) / 1'000'000, 0.01)
      << "paced at the service's rate";
  EXPECT_TRUE(book->isDownloaded());
  EXPECT_EQ(book->version(), "1");
  EXPECT_EQ(libraryFiles(), std::vector<std::string>{"978-1.epub"});
  EXPECT_EQ(readFile(libraryFolder() / "978-1.epub"), bytes);
  EXPECT_EQ(journal, std::vector<std::string>{"JQAssetWasInstalledNotification 978-1"});
  EXPECT_EQ(fixture.config->analytics->events.back(), "book_download_avg_speed");
  EXPECT_EQ(awaitTask(book->versionCheck(false)).localVersion, "1");
}

// The copy runs on a worker between the main queue's other work, never blocking it.
TEST_F(DownloadTest, MainQueueWorkRunsBetweenChunks)
{
  std::vector<std::string> order;
  std::function<void()> tick = [&] {
    order.push_back("tick");
    if (!book->isDownloaded())
      MainScheduler::main().schedule(0.05, tick);
  };
  MainScheduler::main().schedule(0.05, tick);
  awaitTask(book->download([&](const ProgressEvent&) { order.push_back("progress"); }));
  const auto firstProgress = std::ranges::find(order, "progress");
  const auto lastProgress = std::ranges::find(order.rbegin(), order.rend(), "progress").base();
  EXPECT_GE(std::count(firstProgress, lastProgress, "tick"), 15) << "the queue kept running during the copy";
  for (auto at = firstProgress; at + 1 < lastProgress; ++at)
    if (*at == "progress" && *(at + 1) == "progress")
      ADD_FAILURE() << "two chunks without a turn of other work between them";
}

TEST_F(DownloadTest, ASecondCallJoinsTheRunningDownload)
{
  int firstEvents = 0;
  int secondEvents = 0;
  auto first = spawn([](std::shared_ptr<Book> b, int* events) -> Task<> {
    co_await b->download([events](const ProgressEvent&) { ++*events; });
  }, book, &firstEvents);
  VirtualScheduler::current().advance(0.3);
  auto second = spawn([](std::shared_ptr<Book> b, int* events) -> Task<> {
    co_await b->download([events](const ProgressEvent&) { ++*events; });
  }, book, &secondEvents);
  VirtualScheduler::current().runUntilIdle();
  first.result();
  second.result();
  EXPECT_EQ(journal, std::vector<std::string>{"JQAssetWasInstalledNotification 978-1"}) << "one copy";
  EXPECT_EQ(firstEvents, 6);
  EXPECT_GT(secondEvents, 0);
  EXPECT_LT(secondEvents, 6) << "it hears the rest of the running download";
}

// Stopped after each main-queue turn in turn, from before its start to its last step,
// a download returns normally and leaves nothing.
TEST_F(DownloadTest, CancellingAtAnyTurnReturnsNormallyAndLeavesNothing)
{
  for (int turns = 0;; ++turns) {
    SCOPED_TRACE(turns);
    ASSERT_LT(turns, 200) << "the download never ends";
    auto running = spawn([](std::shared_ptr<Book> b) -> Task<> { co_await b->download(nullptr); }, book);
    for (int turn = 0; turn < turns && VirtualScheduler::current().runNext(); ++turn)
      ;
    if (running.isFinished() || book->isDownloaded()) {
      EXPECT_GT(turns, 12) << "a download of five chunks takes more turns";
      // The book can be installed a turn before its waiter resumes: let the download end.
      VirtualScheduler::current().runUntilIdle();
      EXPECT_NO_THROW(running.result());
      EXPECT_TRUE(book->isDownloaded());
      break;
    }
    running.cancel();
    VirtualScheduler::current().runUntilIdle();
    EXPECT_NO_THROW(running.result());
    EXPECT_FALSE(book->isDownloaded());
    EXPECT_TRUE(libraryFiles().empty());
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(DownloadTest, SignOutStopsARunningDownload)
{
  auto running = spawn([](std::shared_ptr<Book> b) -> Task<> { co_await b->download(nullptr); }, book);
  VirtualScheduler::current().advance(0.4);
  auto signingOut = spawn([]() -> Task<> { co_await LexivaneUserService().signOut(); });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_NO_THROW(running.result());
  EXPECT_TRUE(libraryFiles().empty());
}

TEST_F(DownloadTest, FailuresLeaveNothingAndSayWhy)
{
  struct Failure {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    JQTaskErrorDomainEnum domain;
    int code;
    const char* message;
  };
  const Failure failures[] = {
      {"interrupted",
       [](nlohmann::json& entry) {
         entry["simulateFailureAt"] = 0.5;
         entry["failureCode"] = 504;
       },
       JQTaskErrorDomainEnum::network, 504, "Download interrupted"},
      {"wrong checksum", [](nlohmann::json& entry) { entry["sha256"] = std::string(64, 'a'); }, JQTaskErrorDomainEnum::content,
       422, "Downloaded file is damaged"},
      {"shorter than said", [](nlohmann::json& entry) { entry["sizeBytes"] = entry["sizeBytes"].get<int>() + 1; },
       JQTaskErrorDomainEnum::content, 422, "Downloaded file is damaged"},
      {"longer than said", [](nlohmann::json& entry) { entry["sizeBytes"] = entry["sizeBytes"].get<int>() - 1; },
       JQTaskErrorDomainEnum::content, 422, "Downloaded file is damaged"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    auto service = fixture.service;
    failure.change(fixture.service["books"][0]);
    openSession();
    book = library.getBook("978-1");
    const auto error = downloadFailure();
    EXPECT_EQ(error.domain(), failure.domain);
    EXPECT_EQ(error.code(), failure.code);
    EXPECT_EQ(error.message(), failure.message);
    EXPECT_FALSE(book->isDownloaded());
    EXPECT_TRUE(libraryFiles().empty());
    fixture.service = service;
  }
}

// The demo's switch breaks off the first downloads of a run halfway through, as the
// service's own failure of a book does; the one after them arrives whole.
TEST_F(DownloadTest, TheEnvironmentBreaksOffTheFirstDownloadsHalfway)
{
  struct Switch {
    Switch() { ::setenv("LEXIVANE_DEMO_DOWNLOAD_FAILURES", "2", 1); }
    ~Switch() { ::unsetenv("LEXIVANE_DEMO_DOWNLOAD_FAILURES"); }
  } on;
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    std::vector<double> progress;
    std::optional<LexivaneError> error;
    try {
      awaitTask(book->download(
          [&](const ProgressEvent& event) { progress.push_back(std::get<ProgressUpdate>(event).fraction); }));
    } catch (const LexivaneError& failure) {
      error = failure;
    }
    if (attempt < 2) {
      ASSERT_TRUE(error) << "the download broke off";
      EXPECT_EQ(error->domain(), JQTaskErrorDomainEnum::network);
      EXPECT_EQ(error->code(), 503);
      EXPECT_EQ(error->message(), "Download interrupted");
      ASSERT_FALSE(progress.empty());
      EXPECT_GT(progress.back(), 0.3) << "some of the book had arrived";
      EXPECT_LT(progress.back(), 0.6);
      EXPECT_FALSE(book->isDownloaded());
      EXPECT_TRUE(libraryFiles().empty()) << "no part of it kept";
    } else {
      EXPECT_FALSE(error) << "the third download goes through";
      EXPECT_EQ(progress.back(), 1.0);
      EXPECT_TRUE(book->isDownloaded());
      EXPECT_EQ(readFile(libraryFolder() / "978-1.epub"), bytes);
    }
  }
}

// The demo's other switch has the service close the first downloads halfway without an
// error: each returns without the book and leaves nothing; a download that breaks off
// by the first switch takes up no drop.
TEST_F(DownloadTest, TheEnvironmentEndsTheFirstDownloadsHalfwayWithoutAWord)
{
  struct Switch {
    Switch()
    {
      ::setenv("LEXIVANE_DEMO_DOWNLOAD_FAILURES", "1", 1);
      ::setenv("LEXIVANE_DEMO_DOWNLOAD_DROPS", "2", 1);
    }
    ~Switch()
    {
      ::unsetenv("LEXIVANE_DEMO_DOWNLOAD_FAILURES");
      ::unsetenv("LEXIVANE_DEMO_DOWNLOAD_DROPS");
    }
  } on;
  EXPECT_EQ(downloadFailure().message(), "Download interrupted");
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    std::vector<double> progress;
    EXPECT_NO_THROW(awaitTask(book->download(
        [&](const ProgressEvent& event) { progress.push_back(std::get<ProgressUpdate>(event).fraction); })));
    ASSERT_FALSE(progress.empty());
    if (attempt < 2) {
      EXPECT_GT(progress.back(), 0.2) << "some of the book had arrived";
      EXPECT_LT(progress.back(), 0.6);
      EXPECT_FALSE(book->isDownloaded());
      EXPECT_TRUE(libraryFiles().empty()) << "no part of it kept";
      EXPECT_TRUE(journal.empty()) << "nothing installed";
    } else {
      EXPECT_EQ(progress.back(), 1.0) << "the third download goes through";
      EXPECT_TRUE(book->isDownloaded());
      EXPECT_EQ(readFile(libraryFolder() / "978-1.epub"), bytes);
    }
  }
}

// A book copied whole that the store has no room to record is no book on the device:
// the failure names the cause, and the copy goes.
TEST_F(DownloadTest, AFullStoreFailsTheDownloadWithItsCauseAndLeavesNoFile)
{
  FullDisk disk;
  openSession();
  signInAndRefresh();
  book = bookNamed("978-1");
  disk.fill();
  const auto error = downloadFailure();
  EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::storage);
  EXPECT_EQ(error.message(), "The book cannot be saved: The disk is full.");
  disk.empty();
  EXPECT_FALSE(book->isDownloaded());
  EXPECT_TRUE(libraryFiles().empty());
  awaitTask(book->download(nullptr));
  EXPECT_TRUE(book->isDownloaded()) << "room again";
}

TEST_F(DownloadTest, DownloadsNeedTheServiceAndTheAccountsBook)
{
  NetworkMonitor::shared().setSimulatedOffline(true);
  auto error = downloadFailure();
  EXPECT_EQ(error.code(), 503);
  EXPECT_EQ(error.message(), "No internet connection");
  NetworkMonitor::shared().setSimulatedOffline(false);

  awaitTask(LexivaneUserService().signOut());
  signInAndRefresh("sam");
  error = downloadFailure();
  EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::service);
  EXPECT_EQ(error.code(), 403);
  EXPECT_TRUE(libraryFiles().empty());

  TestEpub sideBook;
  sideBook.write(sideLoaded() / "Side.epub");
  library.scanForSideLoadedBooks();
  const auto side = library.getBook("Side.epub");
  std::vector<ProgressEvent> events;
  awaitTask(side->download([&](const ProgressEvent& event) { events.push_back(event); }));
  EXPECT_TRUE(events.empty()) << "a side-loaded book is on the device already";
}

TEST_F(DownloadTest, ANewerVersionReplacesTheOldFileOnlyOnceComplete)
{
  awaitTask(book->download(nullptr));
  EXPECT_FALSE(awaitTask(book->versionCheck(false)).remoteIsNewer);
  const auto version2 = largeBook(8);
  fixture.writeDemoFile("books/978-1-v2.epub", version2);
  auto& entry = fixture.service["books"][0];
  entry["file"] = "books/978-1-v2.epub";
  entry["version"] = "2";
  entry["sizeBytes"] = version2.size();
  entry["sha256"] = sha256Of(version2);
  changeService();
  awaitTask(library.refresh(nullptr));
  const auto check = awaitTask(book->versionCheck(false));
  EXPECT_TRUE(check.remoteIsNewer);
  EXPECT_EQ(check.remoteVersion, "2");
  EXPECT_EQ(check.localVersion, "1");

  bool sawOldFileMidway = false;
  awaitTask(book->download([&](const ProgressEvent& event) {
    const auto fraction = std::get<ProgressUpdate>(event).fraction;
    if (fraction > 0.3 && fraction < 0.9)
      sawOldFileMidway = readFile(libraryFolder() / "978-1.epub") == bytes;
  }));
  EXPECT_TRUE(sawOldFileMidway);
  EXPECT_EQ(readFile(libraryFolder() / "978-1.epub"), version2);
  EXPECT_EQ(book->version(), "2");
  EXPECT_FALSE(awaitTask(book->versionCheck(false)).remoteIsNewer);
}

TEST_F(DownloadTest, StartUpDropsWhatAnEndedRunLeftHalfWritten)
{
  std::filesystem::create_directories(libraryFolder());
  std::ofstream(libraryFolder() / "978-1.epub.part") << "half";
  openSession();
  EXPECT_TRUE(libraryFiles().empty());
}

TEST_F(DownloadTest, RemovalFromTheDeviceTellsReadersFirstAndKeepsTheBookInTheLibrary)
{
  awaitTask(book->download(nullptr));
  journal.clear();
  book->deleteFromDevice();
  EXPECT_EQ(journal, std::vector<std::string>{"JQAssetWillBeRemovedNotification 978-1"}) << "posted before returning";
  EXPECT_FALSE(book->isDownloaded());
  EXPECT_EQ(book->version(), "");
  EXPECT_TRUE(libraryFiles().empty());
  EXPECT_EQ(library.getBook("978-1"), book) << "still in the library";
  EXPECT_EQ(book->title(), "A Book of Tides") << "described by the service's copy again";

  TestEpub sideBook;
  sideBook.write(sideLoaded() / "Side.epub");
  library.scanForSideLoadedBooks();
  VirtualScheduler::current().runUntilIdle();
  journal.clear();
  library.getBook("Side.epub")->deleteFromDevice();
  EXPECT_EQ(journal, std::vector<std::string>{"JQAssetWillBeRemovedNotification Side.epub"});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(journal.back(), "JQUserBookListUpdatedNotification");
  EXPECT_FALSE(std::filesystem::exists(sideLoaded() / "Side.epub"));
  EXPECT_EQ(library.getBook("Side.epub"), nullptr);
}

} // namespace
