#include "Recorder.h"

#include "platform/reactive/NotificationCenterPublisher.h"

#include <gtest/gtest.h>

namespace {

TEST(NotificationPublisher, DeliversMatchingPostsSynchronouslyUntilCancelled)
{
  auto& center = NotificationCenter::defaultCenter();
  int book = 0;
  int otherBook = 0;
  Events anySender;
  Events fromBook;
  auto a = publisher(center, "BookRemovedFromDeviceNotification").sink([&](const Notification& n) {
    anySender.push_back(n.name);
  });
  auto b = publisher(center, "BookRemovedFromDeviceNotification", &book).sink([&](const Notification& n) {
    fromBook.push_back(n.objectIdentity == &book ? "book" : "other");
  });
  center.post("BookRemovedFromDeviceNotification", &book);
  EXPECT_EQ(anySender.size(), 1u);
  EXPECT_EQ(fromBook, (Events{"book"}));
  center.post("BookRemovedFromDeviceNotification", &otherBook);
  center.post("BookDownloadCanceledNotification", &book);
  EXPECT_EQ(anySender.size(), 2u);
  EXPECT_EQ(fromBook, (Events{"book"}));

  a.cancel();
  b.cancel();
  center.post("BookRemovedFromDeviceNotification", &book);
  EXPECT_EQ(anySender.size(), 2u);
  EXPECT_EQ(fromBook.size(), 1u);
}

} // namespace
