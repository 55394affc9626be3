// The library coordinator's answers to download notifications and to each new book
// list: the downloads strip, announcements, local notifications and the focus.
#include "core/mac/controllers/Library/Downloads/DownloadsDetailsViewController.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "LibraryWindow.h"

#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using BookList = LibraryCoordinator::BookList;

void advanceDownloads(double seconds) { VirtualScheduler::current().advance(seconds); }

DependencyValues liveNotificationCenter()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  return values;
}

class LibraryCoordinatorDownloads : public testing::Test {
protected:
  LibraryCoordinatorDownloads() : scope_(liveNotificationCenter())
  {
    library->start();
    advanceDownloads(0.1);
    AnnouncementLog::clear();
    RecordingNotificationCenter::shared().reset();
  }
  ~LibraryCoordinatorDownloads() override { library->stop(); }

  // What the library model publishes, delivered on a later turn.
  void publish(const BookList& books)
  {
    libraryViewModel->_booksInLicense.onNext(books);
    advanceDownloads(0.1);
  }
  static void post(const char* name, const NotificationObject& object)
  {
    DependencyKey<NotificationCenterClient>::liveValue().post(name, object);
  }
  std::vector<std::string> notificationTitles()
  {
    std::vector<std::string> titles;
    for (const auto& request : RecordingNotificationCenter::shared().addedRequests())
      titles.push_back(request.content.title + " | " + request.content.body + " | " +
                       request.content.categoryIdentifier);
    return titles;
  }

private:
  // Made before the window: the coordinator takes its clients at creation.
  DependencyScope scope_;

protected:
  LibraryWindow shown;
  const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel = shown.libraryViewModel;
  const std::shared_ptr<MyWindow>& window = shown.window;
  const std::shared_ptr<MainViewController>& main = shown.main;
  const std::shared_ptr<LibraryCoordinator>& library = shown.library;
};

TEST_F(LibraryCoordinatorDownloads, ARequestedDownloadOfAListedBookReachesTheStripAndIsAnnounced)
{
  const auto tides = bookViewModelOf("978-1"), harbour = bookViewModelOf("978-2");
  publish({tides, harbour});

  post(BookViewModel::bookDownloadWasRequestedNotification, tides->book());
  advanceDownloads(0.1);
  const auto& strip = library->downloadsViewController();
  EXPECT_EQ(strip->view()->superview(), main->view()) << "the strip stands in the library window";
  EXPECT_EQ(strip->downloadDetailsButton()->title(), "1 download in progress...");
  EXPECT_EQ(strip->currentDownloadsVC()->activelyDownloadingViewModel(), tides) << "the listed model itself";
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"Downloading, Title of 978-1"}));

  post(BookViewModel::bookDownloadWasRequestedNotification, harbour->book());
  advanceDownloads(0.1);
  EXPECT_EQ(strip->downloadDetailsButton()->title(), "2 downloads in progress...");

  AnnouncementLog::clear();
  post(BookViewModel::bookDownloadCanceledNotification, tides->book());
  EXPECT_EQ(strip->downloadDetailsButton()->title(), "1 download in progress...");
  EXPECT_EQ(strip->currentDownloadsVC()->activelyDownloadingViewModel(), harbour);
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"Canceled Download of Book Title of 978-1"}));
}

TEST_F(LibraryCoordinatorDownloads, NotificationsTheLibraryCannotPlaceChangeNothing)
{
  publish({bookViewModelOf("978-1")});
  const auto unlisted = bookViewModelOf("978-9");
  const auto withoutMetadata = std::make_shared<MockBook>(false, nullptr);
  post(BookViewModel::bookDownloadWasRequestedNotification, unlisted->book());
  post(BookViewModel::bookDownloadWasRequestedNotification, std::shared_ptr<Book>(withoutMetadata));
  post(BookViewModel::bookDownloadWasRequestedNotification, std::string("978-1"));
  post(BookViewModel::bookDownloadCanceledNotification, std::string("978-1"));
  advanceDownloads(0.1);
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
  EXPECT_FALSE(library->downloadsViewController()->currentDownloadsVC()->activelyDownloadingViewModel());

  const auto listed = bookViewModelOf("978-2");
  publish({bookViewModelOf("978-1"), listed});
  AnnouncementLog::clear();
  library->stop();
  post(BookViewModel::bookDownloadWasRequestedNotification, listed->book());
  advanceDownloads(0.1);
  EXPECT_TRUE(AnnouncementLog::announcements().empty()) << "a stopped library hears nothing";
}

TEST_F(LibraryCoordinatorDownloads, ACompletedDownloadIsNotifiedWithTheTitleInQuotes)
{
  library->notifyDownloadCompleted(bookViewModelOf("978-1"));
  library->notifyDownloadCompleted(nullptr);
  advanceDownloads(0.1);
  EXPECT_EQ(notificationTitles(), (std::vector<std::string>{
                                      "Book download completed | “Title of 978-1” was successfully downloaded. | "
                                      "OpenBookCategory"}));
}

TEST_F(LibraryCoordinatorDownloads, OnlyALaterListWithOneNewBookNotifiesIt)
{
  const auto a = bookViewModelOf("a"), b = bookViewModelOf("b"), c = bookViewModelOf("c", true),
             d = bookViewModelOf("d"), e = bookViewModelOf("e");
  publish({a, b});
  EXPECT_TRUE(notificationTitles().empty()) << "the first list only reopens";
  publish({a, b, c});
  publish({a, c});
  publish({a, c, d});
  EXPECT_EQ(notificationTitles(),
            (std::vector<std::string>{"New Book Available | “Title of c” added to My Library. | OpenBookCategory",
                                      "New Book Available | “Title of d” added to My Library. | DownloadBookCategory"}))
      << "a book on the device opens, one in the cloud downloads; a dropped book says nothing";

  RecordingNotificationCenter::shared().reset();
  publish({a, c, d, e, bookViewModelOf("f")});
  EXPECT_TRUE(notificationTitles().empty()) << "several new books show the library instead";

  int completions = 0;
  library->libraryUpdatecompletionMethod = [&] { ++completions; };
  publish({a, c, d, e, bookViewModelOf("f"), bookViewModelOf("g")});
  publish({a});
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(notificationTitles().empty()) << "a refresh's own list is not announced as new";
  EXPECT_EQ(library->unfilteredBooklist.value()->size(), 1u);
  EXPECT_EQ(library->findBookViewModel("a"), a);
  EXPECT_EQ(library->findBookViewModel("c"), nullptr);
}

TEST_F(LibraryCoordinatorDownloads, TheSameBooksAgainAreNotDeliveredAndNoListIsAnEmptyOne)
{
  const auto a = bookViewModelOf("a");
  publish({a});
  int completions = 0;
  library->libraryUpdatecompletionMethod = [&] { ++completions; };
  publish({bookViewModelOf("a")});
  EXPECT_EQ(completions, 0) << "same books by id";
  libraryViewModel->_booksInLicense.onNext(std::nullopt);
  advanceDownloads(0.1);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(library->unfilteredBooklist.value());
  EXPECT_TRUE(library->unfilteredBooklist.value()->empty());
}

TEST_F(LibraryCoordinatorDownloads, TheFocusReturnsAfterARefreshAndOnceMoreASecondLater)
{
  publish({bookViewModelOf("a")});
  auto first = make<BasicButton>(NSRect{10, 10, 80, 30});
  auto other = make<BasicButton>(NSRect{100, 10, 80, 30});
  main->view()->addSubview(first);
  main->view()->addSubview(other);
  library->focusAfterLibraryRefresh = first;
  publish({bookViewModelOf("b")});
  EXPECT_EQ(window->firstResponder(), first);
  EXPECT_FALSE(library->focusAfterLibraryRefresh);
  window->makeFirstResponder(other);
  advanceDownloads(1.0);
  EXPECT_EQ(window->firstResponder(), first) << "the second attempt";
}

} // namespace
