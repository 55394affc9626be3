// What the actions chosen in the application's notifications do, with the library
// running and its books listed.
#include "LibraryWithBooks.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/app/ShowNotification.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* onDevice = "9780000000019";
constexpr const char* inTheCloud = "9780000000026";

struct NotifiedLibrary {
  NotifiedLibrary()
  {
    run.launch();
    library::start(run);
    auto cloudBook = library::book(inTheCloud, "Rivers", false);
    // What the library coordinator does when a download ends is not looked at here.
    cloudBook->onSuccessfulDownload = [](const auto&...) {};
    auto* mock = static_cast<MockBook*>(cloudBook->book().get());
    mock->asyncDownload = [this, mock]() -> Task<> {
      ++downloads;
      mock->_isDownloaded = true;
      co_return;
    };
    ApplicationRun::manager()->libraryViewModel.lock()->_booksInLicense.onNext(
        LibraryViewModel_V2::BookList{library::book(onDevice, "Tides"), cloudBook});
    ApplicationRun::advance(0);
  }
  ~NotifiedLibrary() { run.harness.quit(); }

  library::Run run;
  int downloads = 0;
};

UNNotificationResponse response(const std::string& action, DefaultsValue::Dictionary userInfo)
{
  UNMutableNotificationContent content;
  content.userInfo = std::move(userInfo);
  return {UNNotification{UNNotificationRequest("id", content, UNTimeIntervalNotificationTrigger(1.0, false))}, action};
}

TEST(NotificationActions, EachActionActsOnItsBookAndTheCompletionComesOnce)
{
  struct Case {
    const char* action;
    DefaultsValue::Dictionary userInfo;
    const char* opens;
    int downloads;
    bool favorites;
  } cases[] = {
      {"openbook", {{"openbook", DefaultsValue(std::string(onDevice))}}, onDevice, 0, false},
      {"openbook", {}, nullptr, 0, false},
      {"openbook", {{"openbook", DefaultsValue(std::int64_t(19))}}, nullptr, 0, false},
      {"openbook", {{"openbook", DefaultsValue(std::string("9780000000099"))}}, nullptr, 0, false},
      {"downloadbook", {{"downloadbook", DefaultsValue(std::string(onDevice))}}, onDevice, 0, false},
      {"downloadbook", {{"downloadbook", DefaultsValue(std::string(inTheCloud))}}, nullptr, 1, false},
      {"showfavorites", {}, nullptr, 0, true},
      {UNNotificationDefaultActionIdentifier, {{"openbook", DefaultsValue(std::string(onDevice))}}, nullptr, 0, false},
      {"nosuchaction", {{"openbook", DefaultsValue(std::string(onDevice))}}, nullptr, 0, false},
  };
  for (const auto& item : cases) {
    NotifiedLibrary library;
    int completions = 0;
    AppDelegate::shared()->didReceive(RecordingNotificationCenter::shared(), response(item.action, item.userInfo),
                                      [&completions] { ++completions; });
    ApplicationRun::advance(0.5);
    const std::string label = std::string(item.action) + " " + std::to_string(&item - cases);
    EXPECT_EQ(completions, 1) << label;
    EXPECT_EQ(library::reader(onDevice) != nullptr, item.opens != nullptr) << label;
    EXPECT_FALSE(library::reader(inTheCloud)) << label;
    EXPECT_EQ(library.downloads, item.downloads) << label;
    EXPECT_EQ(ApplicationRun::manager()->libraryViewModel.lock()->selectedTab.value() == Tab::favorites,
              item.favorites)
        << label;
  }
}

TEST(NotificationActions, ChoosingOpenBookInAPostedNotificationOpensTheBook)
{
  NotifiedLibrary library;
  const auto& books = *ApplicationRun::manager()->libraryViewModel.lock()->_booksInLicense.value();
  showNotification(MyNotificationCategories::openBook, "Download complete", std::nullopt, books.front());
  ApplicationRun::advance(1.5);
  auto& center = RecordingNotificationCenter::shared();
  ASSERT_EQ(center.postedNotifications().size(), 1u);
  const auto& posted = center.postedNotifications().front();
  EXPECT_EQ(posted.actions, (std::vector<std::string>{"openbook", "Open book"}));
  center.invokeAction(posted.identifier, "openbook");
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(library::reader(onDevice));
}

} // namespace
