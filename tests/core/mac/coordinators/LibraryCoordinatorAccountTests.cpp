// The library's account, sign-out and book-menu answers, its Copy URL and the small
// list helpers.
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/ServiceAnalyticsLogger.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TestURLOpener.h"
#include "platform/foundation/URL.h"
#include "platform/notifications/RecordingNotificationCenter.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Address = LocationsClient::Address;

void settle() { VirtualScheduler::current().advance(1.5); }

std::vector<std::string> eventNames()
{
  std::vector<std::string> names;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    names.push_back(event.name);
  return names;
}

struct Account {
  explicit Account(Address accountAddress, std::function<Task<std::string>(std::string)> redirect = {},
                   bool online = true)
      : scope(values(std::move(accountAddress), std::move(redirect), online))
  {
    registerUIKitScenes();
    AnalyticsLogger::setActiveLogger(std::make_shared<ServiceAnalyticsLogger>());
    RecordingAnalyticsSDK::shared().reset();
    TestURLOpener::shared().reset();
    window->makeKeyAndOrderFront(std::any());
  }
  DependencyValues values(Address accountAddress, std::function<Task<std::string>(std::string)> redirect, bool online)
  {
    auto values = DependencyValues::current();
    LocationsClient locations;
    locations.getMyAccountUrl = [accountAddress]() -> Task<Address> { co_return accountAddress; };
    values.set(locations);
    UserServiceClient users;
    users.ssoRedirect = [this, redirect](std::string address) -> Task<std::string> {
      redirectedFrom.push_back(address);
      auto answer = redirect(address);
      co_return co_await std::move(answer);
    };
    values.set(users);
    values.set(NetworkMonitorClient{.isOnline = [online] { return online; }});
    return values;
  }
  std::vector<std::string> opened() const
  {
    std::vector<std::string> urls;
    for (const auto& url : TestURLOpener::shared().openedURLs())
      urls.push_back(url.absoluteString());
    return urls;
  }

  std::vector<std::string> redirectedFrom;
  DependencyScope scope;
  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 600, 400});
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", false, false, "lexishelf", "", false, false, "ocean");
};

Task<std::string> answer(std::string address) { co_return address; }

TEST(LibraryCoordinatorAccount, TheAccountPageComesFromTheLocationsElseThroughTheRedirect)
{
  {
    Account a(std::string("https://account.example/me"), answer);
    a.library->showMyAccount();
    settle();
    EXPECT_EQ(a.opened(), (std::vector<std::string>{"https://account.example/me"}));
    EXPECT_TRUE(a.redirectedFrom.empty());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"main_menu_my_account"}));
  }
  for (const Address& unusable : {Address(), Address("::no url::")}) {
    Account a(unusable, [](std::string) { return answer("https://sso.example/redirected"); });
    a.library->showMyAccount();
    settle();
    ASSERT_EQ(a.redirectedFrom.size(), 1u);
    EXPECT_TRUE(a.redirectedFrom[0].ends_with("?brand=native"));
    EXPECT_EQ(a.opened(), (std::vector<std::string>{"https://sso.example/redirected"}))
        << "the built-in page is never opened directly";
  }
  for (const auto& failing : std::vector<std::function<Task<std::string>(std::string)>>{
           [](std::string) -> Task<std::string> {
             throw NSError("sso", 1, "no redirect");
             co_return std::string();
           },
           [](std::string) { return answer("::no url::"); }}) {
    Account a(Address(), failing);
    a.library->showMyAccount();
    settle();
    EXPECT_TRUE(a.opened().empty());
  }
}

TEST(LibraryCoordinatorAccount, OnlyAConfirmedSignOutIsLogged)
{
  Account a(Address(), answer);
  ModalScripts::pressButton("Cancel");
  a.library->confirmSignOut();
  settle();
  EXPECT_TRUE(eventNames().empty());
  ModalScripts::pressButton("Sign Out");
  a.library->confirmSignOut();
  settle();
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"main_menu_sign_out"}));
}

TEST(LibraryCoordinatorAccount, TheBookMenuAnswersFollowTheBooksKindPlaceAndFavourite)
{
  using L = LibraryCoordinator;
  const auto onDevice = bookViewModelOf("a", true);
  onDevice->downloadState() = DownloadState::bookOnDevice();
  const auto downloading = bookViewModelOf("b");
  downloading->downloadState() = DownloadState::downloading(0.3f);
  const auto inCloud = bookViewModelOf("c");
  inCloud->downloadState() = DownloadState::bookInCloud();
  const auto unknown = bookViewModelOf("d");
  const auto sideLoaded = bookViewModelOf("e", true);
  static_cast<MockBook*>(sideLoaded->book().get())->_isSideLoaded = true;
  sideLoaded->downloadState() = DownloadState::bookOnDevice();

  struct Case {
    std::shared_ptr<BookViewModel> book;
    bool details, claims, update, downloaded;
  } cases[] = {
      {onDevice, true, true, true, true},       {downloading, true, true, false, false},
      {inCloud, true, true, false, false},      {unknown, true, true, false, false},
      {sideLoaded, true, false, false, true},   {nullptr, false, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string name = c.book ? c.book->bookid() : "none";
    EXPECT_EQ(L::canShowBookDetailsForBook(c.book), c.details) << name;
    EXPECT_EQ(L::canShowAccessibilityClaimsForBook(c.book), c.claims) << name;
    EXPECT_EQ(L::canCheckForBookUpdateForBook(c.book), c.update) << name;
    EXPECT_EQ(L::isBookDownloadedForMenu(c.book), c.downloaded) << name;
  }
  EXPECT_EQ(L::favoritesMenuTitleForBook(nullptr), std::nullopt);
  EXPECT_EQ(L::favoritesMenuTitleForBook(onDevice), "Add to Favorites");
  onDevice->isFavorite() = true;
  EXPECT_EQ(L::favoritesMenuTitleForBook(onDevice), "Remove from Favorites");
}

TEST(LibraryCoordinatorAccount, CopyURLReplacesThePasteboardAndConfirmsWithANotification)
{
  Account a(Address(), answer);
  RecordingNotificationCenter::shared().reset();
  NSPasteboard::general()->clearContents();
  NSPasteboard::general()->setString("earlier", NSPasteboardType::string);
  const auto book = bookViewModelOf("978-1");
  a.library->copyBookURL(book);
  EXPECT_EQ(NSPasteboard::general()->string(NSPasteboardType::string), book->getUrlString());
  settle();
  ASSERT_EQ(RecordingNotificationCenter::shared().addedRequests().size(), 1u);
  const auto& content = RecordingNotificationCenter::shared().addedRequests().front().content;
  EXPECT_EQ(content.title, "Copy URL");
  EXPECT_EQ(content.body, "URL Copied (for ‘Title of 978-1’)");
}

TEST(LibraryCoordinatorAccount, TheUpdateCheckIsRefusedOfflineAndTellsOnlyWhenAsked)
{
  {
    Account online(Address(), answer, true);
    EXPECT_FALSE(online.library->isOfflineForUpdateCheck(true));
    settle();
  }
  Account offline(Address(), answer, false);
  EXPECT_TRUE(offline.library->isOfflineForUpdateCheck(false));
  settle();
  const auto before = ModalScripts::records().size();
  ModalScripts::pressButton("OK");
  EXPECT_TRUE(offline.library->isOfflineForUpdateCheck(true));
  EXPECT_EQ(ModalScripts::records().size(), before) << "told on the next turn";
  settle();
  EXPECT_EQ(ModalScripts::records().size(), before + 1);
}

TEST(LibraryCoordinatorAccount, TheSelectedBookIsKeptAndClearedAndNoTopViewComesBeforeThePages)
{
  const auto b = bookViewModelOf("b");
  Account account(Address(), answer);
  account.library->selectBook(b, std::nullopt);
  EXPECT_EQ(account.library->selectedBookViewModel, b);
  account.library->selectBook(nullptr, std::nullopt);
  EXPECT_FALSE(account.library->selectedBookViewModel);
  EXPECT_EQ(account.library->containerTopView(), nullptr) << "no pages placed yet";
}

} // namespace
