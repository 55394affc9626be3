#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Base {
  virtual ~Base() = default;
  int base = 0;
};
struct Other {
  virtual ~Other() = default;
  int other = 0;
};
struct Book : Other, Base {
  std::string title = "Emma";
};

TEST(NotificationCenter, DeliversInRegistrationOrderInsideThePost)
{
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("Scrolled", nullptr, [&](const Notification&) { calls.push_back("first"); });
  center.addObserver(std::nullopt, nullptr, [&](const Notification& n) { calls.push_back("any:" + n.name); });
  center.addObserver("Scrolled", nullptr, [&](const Notification&) { calls.push_back("third"); });
  center.addObserver("Other", nullptr, [&](const Notification&) { calls.push_back("other"); });

  center.post("Scrolled");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "any:Scrolled", "third"}));
}

TEST(NotificationCenter, FiltersByObjectIdentityAndCarriesTheObject)
{
  NotificationCenter center;
  auto book = std::make_shared<Book>();
  auto otherBook = std::make_shared<Book>();
  const Base* asBase = book.get();
  std::vector<std::string> titles;
  center.addObserver("BookRemovedFromDeviceNotification", asBase, [&](const Notification& n) {
    titles.push_back(std::any_cast<std::shared_ptr<Book>>(n.object)->title);
  });
  otherBook->title = "Other";
  center.post("BookRemovedFromDeviceNotification", otherBook);
  center.post("BookRemovedFromDeviceNotification", book);
  EXPECT_EQ(titles, std::vector<std::string>{"Emma"});
}

TEST(NotificationCenter, HasObserversAnswersAsAPostWouldBeDelivered)
{
  NotificationCenter center;
  Book book;
  Book other;
  const void* identity = static_cast<const Base*>(&book);
  const void* otherIdentity = static_cast<const Base*>(&other);
  EXPECT_FALSE(center.hasObservers("Moved", identity));

  const auto forBook = center.addObserver("Moved", identity, [](const Notification&) {});
  EXPECT_TRUE(center.hasObservers("Moved", identity));
  EXPECT_FALSE(center.hasObservers("Moved", otherIdentity)) << "another object";
  EXPECT_FALSE(center.hasObservers("Resized", identity)) << "another name";

  const auto anyName = center.addObserver(std::nullopt, otherIdentity, [](const Notification&) {});
  EXPECT_TRUE(center.hasObservers("Resized", otherIdentity));
  center.removeObserver(forBook);
  center.removeObserver(anyName);
  EXPECT_FALSE(center.hasObservers("Moved", identity)) << "removed";
}

TEST(NotificationCenter, CarriesTextObjectAndUserInfo)
{
  NotificationCenter center;
  std::string received;
  int count = 0;
  center.addObserver("AddBookToFavoritesNotification", nullptr, [&](const Notification& n) {
    received = std::any_cast<std::string>(n.object);
    count = std::any_cast<int>(n.userInfo.at("count"));
  });
  center.post("AddBookToFavoritesNotification", "book-17", {{"count", 3}});
  EXPECT_EQ(received, "book-17");
  EXPECT_EQ(count, 3);
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalledAfterwards)
{
  NotificationCenter center;
  std::vector<std::string> calls;
  NotificationCenter::Token second;
  center.addObserver("N", nullptr, [&](const Notification&) {
    calls.push_back("first");
    center.removeObserver(second);
    center.addObserver("N", nullptr, [&](const Notification&) { calls.push_back("late"); });
  });
  second = center.addObserver("N", nullptr, [&](const Notification&) { calls.push_back("second"); });
  center.post("N");
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(NotificationCenter, SelectorFormIsRemovedPerObserver)
{
  NotificationCenter center;
  int a = 0;
  int b = 0;
  const int ownerA = 0;
  const int ownerB = 0;
  center.addObserver(&ownerA, [&](const Notification&) { ++a; }, "N", nullptr);
  center.addObserver(&ownerA, [&](const Notification&) { ++a; }, "M", nullptr);
  center.addObserver(&ownerB, [&](const Notification&) { ++b; }, "N", nullptr);
  center.removeObserver(&ownerA);
  center.post("N");
  center.post("M");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(NotificationCenter, RemovingAnObserverDuringAPostStopsAllItsRegistrations)
{
  NotificationCenter center;
  std::vector<std::string> calls;
  const int owner = 0;
  const int other = 0;
  center.addObserver(&other, [&](const Notification&) {
    calls.push_back("other");
    center.removeObserver(&owner);
  }, "N", nullptr);
  center.addObserver(&owner, [&](const Notification&) { calls.push_back("owner-N"); }, "N", nullptr);
  center.addObserver(&owner, [&](const Notification&) { calls.push_back("owner-any"); }, std::nullopt, nullptr);
  const auto token = center.addObserver("N", nullptr, [&](const Notification&) { calls.push_back("block"); });
  center.post("N");
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "block"}));

  // Removing it again, or an observer never added, is harmless; it can register anew.
  center.removeObserver(&owner);
  center.removeObserver(static_cast<const void*>(nullptr));
  center.removeObserver(token);
  center.addObserver(&owner, [&](const Notification&) { calls.push_back("again"); }, "M", nullptr);
  center.post("M");
  EXPECT_EQ(calls.back(), "again");
}

TEST(NotificationCenter, ReentrantPostIsDeliveredDepthFirst)
{
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("Outer", nullptr, [&](const Notification&) {
    calls.push_back("outer-1");
    center.post("Inner");
  });
  center.addObserver("Inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
  center.addObserver("Outer", nullptr, [&](const Notification&) { calls.push_back("outer-2"); });
  center.post("Outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer-1", "inner", "outer-2"}));
}

TEST(NotificationCenter, DefaultCenterStartsEmptyInEveryTestPartOne)
{
  NotificationCenter::defaultCenter().addObserver("Leak", nullptr, [](const Notification&) { FAIL(); });
}

TEST(NotificationCenter, DefaultCenterStartsEmptyInEveryTestPartTwo)
{
  NotificationCenter::defaultCenter().post("Leak");
}

} // namespace
