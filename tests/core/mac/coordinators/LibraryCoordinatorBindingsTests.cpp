// The library coordinator bound to its library model: the start, the library's update
// with its overlay and outcome, the questions it asks for books, the update check of a
// book and the book menu.
#include "LibraryWindow.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/dialogs/AskQuestionViewController.h"
#include "core/mac/ui/dialogs/QuestionSheetTestSupport.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDefaultsClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "support/BookViewModelOf.h"

#include "platform/appkit/testing/ModalScripts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include "support/AccessibilityPages.h"

#include <utility>
#include <string>
#include <vector>

namespace {

using BookList = LibraryCoordinator::BookList;

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

// Answers the next sheet with its OK button (true) or its other button, keeping its
// title and question.
void answerSheet(bool ok, std::vector<std::string>& asked)
{
  inspectThen(
      [&asked](NSWindow& window) {
        if (const auto sheet = sheetController<AskQuestionViewController>(window))
          asked.push_back(sheet->headerLabel()->stringValue() + " | " + sheet->questionLabel()->stringValue());
      },
      [ok](NSWindow& window) {
        const auto sheet = sheetController<AskQuestionViewController>(window);
        clickButton(*(ok ? sheet->okButton() : sheet->cancelButton()));
      });
}

// The network as the test sets it; the rest as the library window has it.
struct Network {
  bool online = true;
  bool expensive = false;
};

DependencyValues clients(Network& network, const AnonymousUserStorageEntityClient& store)
{
  auto values = DependencyValues::current();
  values.set(store);
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  values.set(NetworkMonitorClient{.isExpensive = [&network] { return network.expensive; },
                                  .isOnline = [&network] { return network.online; }});
  return values;
}

class LibraryBindings : public testing::Test {
protected:
  LibraryBindings() : scope_(clients(network, store))
  {
    library->start();
    advance(0.1);
    AnnouncementLog::clear();
    RecordingNotificationCenter::shared().reset();
  }
  ~LibraryBindings() override
  {
    library->stop();
    // What the last steps started (a refetch of the library's books) ends with the test.
    advance(1.0);
  }

  void publish(const BookList& books)
  {
    libraryViewModel->_booksInLicense.onNext(books);
    advance(0.1);
  }
  std::vector<std::string> notificationTitles()
  {
    std::vector<std::string> titles;
    for (const auto& request : RecordingNotificationCenter::shared().addedRequests())
      titles.push_back(request.content.title + " | " + request.content.body);
    return titles;
  }
  std::shared_ptr<TopViewController> top() const { return library->containerCoordinator->topViewController; }

  Network network;
  int timesAskedFor = 0;
  // The device user's store, where the update checks are recorded; kept in memory,
  // without children.
  AnonymousUserStorageEntityClient store = [this] {
    auto client = DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue();
    client.getOrCreateChild = [this](const std::string& key) {
      timesAskedFor += key == UserState::lastCheckForUpdatedBookKey;
      return std::shared_ptr<StorageEntity>();
    };
    return client;
  }();

private:
  DependencyScope scope_;

protected:
  LibraryWindow shown;
  const std::shared_ptr<FakeLibraryService>& service = shown.service;
  const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel = shown.libraryViewModel;
  const std::shared_ptr<MainViewController>& main = shown.main;
  const std::shared_ptr<LibraryCoordinator>& library = shown.library;
};

TEST_F(LibraryBindings, StartingMakesTheModelActiveAndPlacesThePagesWithTheFeaturesAddress)
{
  EXPECT_TRUE(libraryViewModel->active()) << "the model loads its list once bound";
  EXPECT_EQ(main->libraryCoordinator.lock(), library);
  ASSERT_TRUE(library->containerCoordinator);
  EXPECT_EQ(library->containerCoordinator->faqURL, "https://support.libravo.com/hc/en-us/sections/features")
      << "the built-in address when the edition has none";
  EXPECT_TRUE(top());
}

TEST_F(LibraryBindings, AnUpdateShowsItsOverlayAndEndsWithANoticeOnlyWhenNothingFailed)
{
  struct Case {
    const char* what;
    bool refreshFails;
    std::optional<ErrorMessage> errorMeanwhile;
    std::vector<std::string> sheets;
    std::vector<std::string> notices;
  } cases[] = {
      {"success", false, std::nullopt, {}, {"Library Update Complete | Your book list has been updated"}},
      {"failed refresh",
       true,
       std::nullopt,
       {"Library Update Failed | Your book list could not be updated (offline). Please check your connection and "
        "try again."},
       {}},
      {"an error meanwhile", false, ErrorMessage{"Unable to Open Book", "Gone"}, {"Unable to Open Book | Gone"}, {}},
      {"a failed download meanwhile",
       false,
       ErrorMessage{"Download Failed", "x"},
       {},
       {"Library Update Complete | Your book list has been updated"}},
  };
  for (const auto& c : cases) {
    service->refreshFails = c.refreshFails;
    RecordingNotificationCenter::shared().reset();
    AnnouncementLog::clear();
    std::vector<std::string> sheets;
    for (std::size_t i = 0; i < c.sheets.size(); ++i)
      answerSheet(true, sheets);
    library->updateLibrary();
    EXPECT_EQ(top()->updatingOverlay(), std::make_pair(std::string("Updating Library"),
                                                       std::string("this may take a moment...")))
        << c.what;
    EXPECT_EQ(AnnouncementLog::announcements(),
              (std::vector<std::string>{"Updating Library, this may take a moment..."}))
        << c.what;
    if (c.errorMeanwhile)
      libraryViewModel->_errors.accept(*c.errorMeanwhile);
    advance(service->refreshSeconds + 0.5);
    EXPECT_EQ(sheets, c.sheets) << c.what;
    EXPECT_EQ(notificationTitles(), c.notices) << c.what;
    EXPECT_FALSE(top()->updatingOverlay()) << c.what;
  }
}

// Only an update the person asked for tells of its failure ("Library Update Failed",
// above); one the library ran by itself is logged, and does not end as a success.
TEST_F(LibraryBindings, AFailedUpdateTheLibraryRanByItselfShowsNoSheetAndNoNotice)
{
  service->refreshFails = true;
  RecordingNotificationCenter::shared().reset();
  const auto asked = ModalScripts::records().size();
  libraryViewModel->updateAction.execute();
  advance(service->refreshSeconds + 0.5);
  EXPECT_EQ(ModalScripts::records().size(), asked) << "no sheet";
  EXPECT_TRUE(notificationTitles().empty()) << "no \"Library Update Complete\" after a failure";
}

TEST_F(LibraryBindings, TheLinkedBookQuestionBringsTheLibraryForwardOnlyOnYes)
{
  for (const bool yes : {false, true}) {
    libraryViewModel->selectedTab = Tab::home;
    std::vector<std::string> asked;
    answerSheet(yes, asked);
    std::vector<bool> answers;
    const auto subscription = library->askToDownloadLinkedBook().sink([&](bool answer) { answers.push_back(answer); });
    EXPECT_TRUE(asked.empty()) << "asked on a later turn";
    advance(0.1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Download Book | You've linked to a book that hasn't been saved to the "
                                               "device, download now?"}));
    EXPECT_EQ(answers, std::vector<bool>{yes});
    EXPECT_EQ(libraryViewModel->selectedTab.value() == Tab::myLibrary, yes);
  }
}

TEST_F(LibraryBindings, AMeteredNetworkAsksOnceAndTheAnswerIsKept)
{
  network.expensive = true;
  const auto first = bookViewModelOf("978-1"), second = bookViewModelOf("978-2");
  int downloads = 0;
  for (const auto& book : {first, second}) {
    book->onSuccessfulDownload = [](const auto&) {};
    auto* mock = static_cast<MockBook*>(book->book().get());
    mock->asyncDownload = [&downloads, mock]() -> Task<> {
      ++downloads;
      mock->_isDownloaded = true;
      co_return;
    };
  }
  publish({first, second});
  std::vector<std::string> asked;
  answerSheet(true, asked);
  spawn([](std::shared_ptr<BookViewModel> book) -> Task<> { co_await book->downloadAsset(); }, first);
  advance(0.5);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Download on a Metered Network | You are on a metered network. Download “Title of 978-1” and "
                      "later books over it?");
  EXPECT_EQ(downloads, 1) << "the download goes on after Download";
  const auto stored = first->userDefaults().getValue(BookViewModel::allowCellularDownloadKey);
  ASSERT_TRUE(stored && stored->getIf<bool>());
  EXPECT_TRUE(*stored->getIf<bool>());

  spawn([](std::shared_ptr<BookViewModel> book) -> Task<> { co_await book->downloadAsset(); }, second);
  advance(0.5);
  EXPECT_EQ(asked.size(), 1u) << "asked once";
  EXPECT_EQ(downloads, 2);
}

TEST_F(LibraryBindings, ADownloadThatEndsWithoutTheBookIsReportedAndTheStreamsBecomeNotices)
{
  const auto book = bookViewModelOf("978-1");
  publish({book});
  std::vector<std::string> sheets;
  answerSheet(true, sheets);
  book->onDownloadFailure();
  advance(0.1);
  EXPECT_EQ(sheets,
            (std::vector<std::string>{"Download failed | “Title of 978-1” could not be downloaded. Please try again."}));

  libraryViewModel->_favoritesNotifications.send({MyNotificationCategories::favoriteAdded, "Added", book});
  libraryViewModel->_bookDownloaded.onNext(book);
  libraryViewModel->_bookDownloaded.onNext(nullptr);
  advance(0.1);
  EXPECT_EQ(notificationTitles(),
            (std::vector<std::string>{"Added | ",
                                      "Book download completed | “Title of 978-1” was successfully downloaded."}));
}

TEST_F(LibraryBindings, AfterStopNothingOfTheModelReachesTheLibrary)
{
  publish({bookViewModelOf("a")});
  library->stop();
  const auto unfiltered = library->unfilteredBooklist.value();
  publish({bookViewModelOf("a"), bookViewModelOf("b")});
  libraryViewModel->_errors.accept({"Unable to Open Book", "Gone"}); // a sheet here would fail the test
  libraryViewModel->onOpenBook(bookViewModelOf("a"), nullptr);
  libraryViewModel->_bookDownloaded.onNext(bookViewModelOf("a"));
  advance(1.5);
  EXPECT_EQ(library->unfilteredBooklist.value()->size(), unfiltered->size());
  EXPECT_TRUE(notificationTitles().empty());
  EXPECT_FALSE(library->mainViewController.lock()) << "the window's objects are let go";
}

// A mock book whose version check the test answers; without an answer it is not newer.
struct CheckedBook : MockBook {
  CheckedBook() : MockBook(true, std::make_shared<JQBookMetadata>(fields())) {}
  static JQBookMetadata::Fields fields()
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "978-1";
    fields.title = "Title of 978-1";
    return fields;
  }
  Task<JQBookVersionRecord> versionCheck(bool) override
  {
    if (asyncVersionCheck)
      return asyncVersionCheck();
    return MockBook::versionCheck(false);
  }
  std::function<Task<JQBookVersionRecord>()> asyncVersionCheck;
};

// The book update check over a mock book whose version check the test answers.
class BookUpdateCheck : public LibraryBindings {
protected:
  BookUpdateCheck()
  {

    book->onSuccessfulDownload = [](const auto&) {};
    mock().asyncDownload = [this]() -> Task<> {
      events.push_back("download");
      mock()._isDownloaded = true;
      co_return;
    };
    subscription = DependencyKey<NotificationCenterClient>::liveValue()
                       .publisher(BookViewModel::bookRemovedFromDeviceNotification)
                       .sink([this](const Notification&) { events.push_back("removed"); });
  }
  CheckedBook& mock() { return *static_cast<CheckedBook*>(book->book().get()); }
  // Whether a check's time was written since the last call: the in-memory store keeps
  // no children, so the asking for the times' child is what is seen.
  bool checkRecorded()
  {
    return std::exchange(timesAskedFor, 0) > 0;
  }

  const std::shared_ptr<BookViewModel> book = std::make_shared<BookViewModel>(std::make_shared<CheckedBook>());
  std::vector<std::string> events;
  AnyCancellable subscription;
};

TEST_F(BookUpdateCheck, OfflineOrNoNewerVersionIsToldOnlyWhenAskedAndOfflineRecordsNoTime)
{
  struct Case {
    bool online, showErrors;
    std::vector<std::string> sheets;
    bool recorded;
  } cases[] = {
      {false, false, {}, false},
      {false,
       true,
       {"Check for Book Updates | You need to be online to check for updates. Please connect to a network and try "
        "again"},
       false},
      {true, false, {}, true},
      {true, true, {"Check for Book Updates | No book update available at this time."}, true},
  };
  for (const auto& c : cases) {
    network.online = c.online;
    std::vector<std::string> sheets;
    for (std::size_t i = 0; i < c.sheets.size(); ++i)
      answerSheet(true, sheets);
    library->checkForBookUpdate(book, c.showErrors);
    advance(0.5);
    EXPECT_EQ(sheets, c.sheets) << c.online << c.showErrors;
    EXPECT_EQ(checkRecorded(), c.recorded) << c.online << c.showErrors;
  }
  library->checkForBookUpdate(nullptr, true);
  EXPECT_TRUE(events.empty());
}

TEST_F(BookUpdateCheck, AFailedCheckOffersToTryAgain)
{
  int checks = 0;
  mock().asyncVersionCheck = [&checks]() -> Task<JQBookVersionRecord> {
    ++checks;
    throw std::runtime_error("offline");
    co_return {};
  };
  library->checkForBookUpdate(book, false);
  advance(0.5);
  EXPECT_EQ(checks, 1) << "an automatic check that fails is only logged";

  std::vector<std::string> asked;
  answerSheet(true, asked);
  answerSheet(false, asked);
  library->checkForBookUpdate(book, true);
  advance(0.5);
  EXPECT_EQ(asked, (std::vector<std::string>(2, "Check for Book Updates | Book update error.")));
  EXPECT_EQ(checks, 3) << "Try Again checks once more; Close ends";
}

TEST_F(BookUpdateCheck, ANewerVersionReplacesTheCopyOnlyAfterDownload)
{
  mock().asyncVersionCheck = []() -> Task<JQBookVersionRecord> { 
    JQBookVersionRecord newer;
    newer.remoteIsNewer = true;
    co_return newer;
  };
  for (const bool accept : {false, true}) {
    std::vector<std::string> asked;
    answerSheet(accept, asked);
    library->checkForBookUpdate(book, false);
    advance(0.5);
    EXPECT_EQ(asked, (std::vector<std::string>{"New Version Available | There is a newer version of Title of 978-1 "
                                               "available to download. Would you like to download it now?"}));
    EXPECT_EQ(events, (accept ? std::vector<std::string>{"removed", "download"} : std::vector<std::string>{}))
        << "the removal comes before the new download";
  }
}

TEST_F(LibraryBindings, TheBookMenuFollowsTheCurrentBookAndItsDownload)
{
  // The information panel asks for the accessibility pages' address; there is none here.
  DependencyScope pages{accessibilityPagesAt(std::nullopt)};
  const auto selected = bookViewModelOf("978-1"), shown = bookViewModelOf("978-2", true);
  library->selectBook(selected, std::nullopt);
  struct Case {
    std::optional<DownloadState> state;
    std::string title;
  } cases[] = {
      {std::nullopt, "Download Book"},
      {DownloadState::bookInCloud(), "Download Book"},
      {DownloadState::downloading(0.5f), "Cancel Download"},
      {DownloadState::downloading(1.0f), "Open book"},
      {DownloadState::bookOnDevice(), "Open book"},
  };
  for (const auto& c : cases) {
    selected->downloadState() = c.state;
    EXPECT_EQ(library->downloadOrOpenMenuTitle(), c.title);
  }
  EXPECT_FALSE(library->canRemoveDownload()) << "the selected book is in the cloud";
  EXPECT_EQ(library->favoritesMenuTitle(), "Add to Favorites");

  library->toggleBookDetails(shown, nullptr, false);
  EXPECT_EQ(library->currentBook(), shown) << "the information panel's book comes first";
  EXPECT_TRUE(library->canRemoveDownload());

  std::vector<std::string> asked;
  answerSheet(false, asked);
  library->removeCurrentBookDownload();
  EXPECT_TRUE(asked.empty()) << "the question comes after the menu action returns";
  advance(0.1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, 24), "Remove book from device ");

  library->closeInfoPanel(true, false);
  library->selectBook(nullptr, std::nullopt);
  EXPECT_FALSE(library->downloadOrOpenMenuTitle());
  EXPECT_FALSE(library->favoritesMenuTitle());
  library->downloadOrOpenCurrentBook(); // nothing to act on
}

} // namespace
