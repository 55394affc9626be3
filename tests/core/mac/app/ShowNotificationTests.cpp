// Local notifications: what each kind carries, the cover picture, the log and the
// announcement.
#include "core/mac/app/ShowNotification.h"

#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSBitmapImageRep.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/logging/LogCapture.h"
#include "platform/notifications/RecordingNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace show_notification_tests {

namespace {

// A book whose cover is what the test gives, counting how often it is asked for.
class CoverBook : public MockBook {
public:
  explicit CoverBook(std::shared_ptr<JQImage> cover) : MockBook(true, tidesMetadata()), cover_(std::move(cover)) {}
  using Book::loadCover;
  Task<ImageResult> loadCover(std::int32_t) override
  {
    ++loads;
    co_return cover_;
  }
  int loads = 0;

private:
  static std::shared_ptr<JQBookMetadata> tidesMetadata()
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "9780000000019";
    fields.title = "Tides";
    return std::make_shared<JQBookMetadata>(fields);
  }
  std::shared_ptr<JQImage> cover_;
};

class Notifications : public testing::Test {
protected:
  void SetUp() override { window->makeKeyAndOrderFront(std::any()); }

  static RecordingNotificationCenter& center() { return RecordingNotificationCenter::shared(); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }
  std::shared_ptr<BookViewModel> bookWithCover(std::shared_ptr<JQImage> cover)
  {
    book = std::make_shared<CoverBook>(std::move(cover));
    return std::make_shared<BookViewModel>(book);
  }

  std::shared_ptr<NSWindow> window = make<NSWindow>(NSRect{0, 0, 400, 300});
  std::shared_ptr<CoverBook> book;
};

TEST_F(Notifications, EachKindCarriesItsCategoryItsBookAndItsCover)
{
  using C = MyNotificationCategories;
  struct Case {
    C category;
    bool withBook;
    const char* categoryIdentifier;
    const char* bookKey;
    bool picture;
  } cases[] = {
      {C::openBook, false, "", nullptr, false},
      {C::openBook, true, "OpenBookCategory", "openbook", true},
      {C::appTextMsg, true, "", nullptr, false},
      {C::favoriteAdded, false, "ShowFavoritesCategory", nullptr, false},
      {C::favoriteAdded, true, "ShowFavoritesCategory", nullptr, true},
      {C::bookTextMsg, true, "", nullptr, true},
      {C::downloadBook, false, "", nullptr, false},
      {C::downloadBook, true, "DownloadBookCategory", "downloadbook", true},
  };
  for (const auto& item : cases) {
    center().reset();
    const auto bookViewModel = item.withBook ? bookWithCover(nullptr) : nullptr;
    showNotification(item.category, "Title", std::string("Details"), bookViewModel);
    advance(0.5);
    ASSERT_EQ(center().addedRequests().size(), 1u) << int(item.category);
    const auto& request = center().addedRequests().front();
    const auto& content = request.content;
    EXPECT_EQ(content.categoryIdentifier, item.categoryIdentifier) << int(item.category);
    EXPECT_EQ(content.userInfo.size(), item.bookKey ? 1u : 0u) << int(item.category);
    if (item.bookKey) {
      const auto* id = content.userInfo.at(item.bookKey).getIf<std::string>();
      EXPECT_TRUE(id && *id == "9780000000019") << int(item.category);
    }
    EXPECT_EQ(request.trigger.timeInterval, 1.0);
    EXPECT_FALSE(request.trigger.repeats);
    EXPECT_EQ(content.body, "Details");
    if (book && item.category == C::appTextMsg) {
      EXPECT_EQ(book->loads, 0) << "no cover for an application message";
    }

    EXPECT_TRUE(center().postedNotifications().empty()) << "shown a second later";
    advance(1.0);
    ASSERT_EQ(center().postedNotifications().size(), 1u);
    const auto& picture = center().postedNotifications().front().picture;
    ASSERT_EQ(picture.has_value(), item.picture) << int(item.category);
    if (picture) {
      const auto bitmap = NSBitmapImageRep::initWithData(*picture);
      ASSERT_TRUE(bitmap) << "the default cover";
      EXPECT_EQ(bitmap->pixelsWide(), bitmap->pixelsHigh());
      EXPECT_EQ(bitmap->pixelsWide() % 64, 0) << "64 points square";
    }
    book.reset();
  }
}

TEST_F(Notifications, ACoverThatIsNoPictureLeavesTheNotificationWithoutOne)
{
  showNotification(MyNotificationCategories::openBook, "Downloaded", std::nullopt,
                   bookWithCover(std::make_shared<JQImage>(false, JQImage::Bytes{1, 2, 3}, JQImage::Bytes{}, 10, 10)));
  advance(1.5);
  ASSERT_EQ(center().postedNotifications().size(), 1u);
  EXPECT_EQ(book->loads, 1);
  EXPECT_FALSE(center().postedNotifications().front().picture);
}

TEST_F(Notifications, EachCallPostsItsOwnAndIsLoggedAndAnnounced)
{
  LogCapture capture;
  showNotification(MyNotificationCategories::appTextMsg, "Library Update Complete", std::nullopt);
  showNotification(MyNotificationCategories::appTextMsg, "Copied", std::string("the link"));
  ASSERT_EQ(center().addedRequests().size(), 2u);
  EXPECT_NE(center().addedRequests()[0].identifier, center().addedRequests()[1].identifier);
  const auto lines = capture.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "Notification: Library Update Complete ");
  EXPECT_EQ(lines[1].message, "Notification: Copied the link");
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Library Update Complete", "Copied, the link"}));
}

} // namespace

}  // namespace show_notification_tests
