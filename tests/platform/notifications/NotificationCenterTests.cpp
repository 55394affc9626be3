#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/notifications/NotificationBody.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <QXmlStreamReader>

namespace {

class SoundOnlyDelegate : public UNUserNotificationCenterDelegate {
public:
  std::vector<std::string> responses;
  int presented = 0;
  void willPresent(UNUserNotificationCenter&, const UNNotification&, const std::function<void(unsigned)>& completion) override
  {
    ++presented;
    completion(UNNotificationPresentationOptionSound);
  }
  void didReceive(UNUserNotificationCenter&, const UNNotificationResponse& response, const std::function<void()>& completion) override
  {
    const auto found = response.notification.request.content.userInfo.find("openbook");
    responses.push_back(response.actionIdentifier + " " + (found != response.notification.request.content.userInfo.end() ? *found->second.getIf<std::string>() : ""));
    completion();
  }
};

UNNotificationRequest openBookRequest(const std::string& identifier)
{
  UNMutableNotificationContent content;
  content.title = "Download finished";
  content.body = "A Book";
  content.sound = UNNotificationSound::defaultSound;
  content.categoryIdentifier = "OpenBookCategory";
  content.userInfo.insert_or_assign("openbook", DefaultsValue(std::string("book-42")));
  return UNNotificationRequest(identifier, content, UNTimeIntervalNotificationTrigger(1.0, false));
}

RecordingNotificationCenter& center() { return RecordingNotificationCenter::shared(); }

} // namespace

TEST(NotificationCenterTest, AuthorisationIsAnsweredOnALaterTurnAsScripted)
{
  ASSERT_EQ(&UNUserNotificationCenter::current(), &center());
  center().answerAuthorization(false);
  auto handle = spawn([]() -> Task<bool> {
    const bool granted = co_await UNUserNotificationCenter::current().requestAuthorization(
        UNAuthorizationOptionAlert | UNAuthorizationOptionSound | UNAuthorizationOptionBadge);
    co_return granted;
  });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_FALSE(handle.result());
  EXPECT_EQ(center().authorizationRequests(), std::vector<unsigned>{7u});

  center().failAuthorization(NSError("UNErrorDomain", 1, "not allowed"));
  auto failing = spawn([]() -> Task<bool> { co_return co_await UNUserNotificationCenter::current().requestAuthorization(0); });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_THROW(failing.result(), NSError);
}

TEST(NotificationCenterTest, ARequestIsPostedAfterItsTriggerWithItsCategoryActions)
{
  center().setNotificationCategories({UNNotificationCategory("OpenBookCategory", {UNNotificationAction("openbook", "Open book")}),
                                      UNNotificationCategory("ShowFavoritesCategory", {UNNotificationAction("showfavorites", "Go to Favorites")})});
  center().add(openBookRequest("A"));
  EXPECT_EQ(center().addedRequests().size(), 1u);
  VirtualScheduler::current().advance(0.9);
  EXPECT_TRUE(center().postedNotifications().empty());
  VirtualScheduler::current().advance(0.2);
  ASSERT_EQ(center().postedNotifications().size(), 1u);
  const auto& posted = center().postedNotifications()[0];
  EXPECT_EQ(posted.title, "Download finished");
  EXPECT_EQ(posted.actions, (std::vector<std::string>{"openbook", "Open book"}));
}

TEST(NotificationCenterTest, ActionsReachTheDelegateWithTheUserInfo)
{
  auto delegate = std::make_shared<SoundOnlyDelegate>();
  center().setDelegate(delegate);
  center().add(openBookRequest("A"));
  VirtualScheduler::current().runUntilIdle();
  center().invokeAction("A", "openbook");
  center().invokeAction("A", UNNotificationDefaultActionIdentifier);
  center().invokeAction("unknown", "openbook");
  EXPECT_EQ(delegate->responses, (std::vector<std::string>{"openbook book-42", "UNNotificationDefaultActionIdentifier book-42"}));
}

TEST(NotificationCenterTest, WhileFrontmostSoundOnlyPostsNothingAndBeeps)
{
  auto delegate = std::make_shared<SoundOnlyDelegate>();
  center().setDelegate(delegate);
  center().setFrontmost(true);
  center().add(openBookRequest("A"));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(delegate->presented, 1);
  EXPECT_TRUE(center().postedNotifications().empty());
  EXPECT_EQ(center().soundsPlayed(), 1);
}

TEST(NotificationCenterTest, TheAttachmentIsReadAtAddAndItsFileDeleted)
{
  TemporaryDirectory temporary;
  const auto file = temporary.path() / "cover.png";
  std::ofstream(file, std::ios::binary) << "\x89PNG fake";
  auto request = openBookRequest("A");
  request.content.attachments.push_back(UNNotificationAttachment::attachment("imageAttachment", URL::fileURL(file.string())));
  center().add(request);
  EXPECT_FALSE(std::filesystem::exists(file));
  VirtualScheduler::current().runUntilIdle();
  ASSERT_EQ(center().postedNotifications().size(), 1u);
  EXPECT_EQ(center().postedNotifications()[0].picture, (Data{0x89, 'P', 'N', 'G', ' ', 'f', 'a', 'k', 'e'}));
  EXPECT_THROW(UNNotificationAttachment::attachment("imageAttachment", URL::fileURL((temporary.path() / "none.png").string())),
               NSError);
}

namespace {

// What a notification service that reads markup in bodies shows of one: its text, or
// nothing when the body does not read as markup at all.
std::optional<std::string> shownWithMarkup(const std::string& body)
{
  QXmlStreamReader reader(QString::fromStdString("<body>" + body + "</body>"));
  reader.readNextStartElement();
  const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
  if (reader.hasError())
    return std::nullopt;
  return text.toStdString();
}

} // namespace

TEST(DesktopNotificationBody, ABookTitleInTheBodyIsShownAsWrittenWithAndWithoutMarkup)
{
  const char* const bodies[] = {
      "\u201cTides & Pools <Part \"One\">\u201d was successfully downloaded.",
      "URL Copied (for \u2018A <b>bold</b> claim\u2019, page 12)",
      "Fish &amp; Chips",
      "&lt;Draft&gt; & 'quotes'",
      "Line one\nLine two",
      "Plain words",
  };
  for (const std::string body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(shownWithMarkup(desktopNotificationBody(body, true)), body) << "a service that reads markup";
    EXPECT_EQ(desktopNotificationBody(body, false), body) << "a service that shows bodies as they are";
  }
}
