#include "platform/lexivane/books/UserDataStore.h"
#include "platform/lexivane/accounts/User.h"

#include "LibraryFixture.h"

namespace {

TEST_F(LibraryTest, RecentSearchesFollowTheListRules)
{
  EXPECT_EQ(session->user()->dataStore(), nullptr) << "signed out";
  signInAndRefresh();
  const auto store = session->user()->dataStore();
  ASSERT_TRUE(store);
  store->pushTocSearch("  tides ");
  store->pushTocSearch("moon");
  store->pushTocSearch("   ");
  store->pushTocSearch("tides");
  store->pushTocSearch("Tides");
  EXPECT_EQ(store->recentTocSearches(10), (std::vector<std::string>{"Tides", "tides", "moon"}));
  EXPECT_EQ(store->recentTocSearches(2), (std::vector<std::string>{"Tides", "tides"}));
  EXPECT_TRUE(store->recentTocSearches(0).empty());
  EXPECT_TRUE(store->recentTocSearches(-3).empty());
  EXPECT_TRUE(store->recentLibraryContentSearches(5).empty()) << "each list is its own";

  const auto first = bookNamed("978-1");
  const auto second = bookNamed("978-2");
  for (int i = 0; i < 60; ++i)
    store->pushBookSearch("query " + std::to_string(i), first);
  store->pushBookSearch("harbour", second);
  const auto kept = store->recentBookSearches(100, first);
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.front(), "query 59");
  EXPECT_EQ(kept.back(), "query 10");
  EXPECT_EQ(store->recentBookSearches(5, second), std::vector<std::string>{"harbour"});

  store->pushLibraryContentSearch("'; DROP TABLE recent_search; --");
  EXPECT_EQ(store->recentLibraryContentSearches(1), std::vector<std::string>{"'; DROP TABLE recent_search; --"});

  awaitTask(LexivaneUserService().signOut());
  EXPECT_EQ(session->user()->dataStore(), nullptr);
  signInAndRefresh("sam");
  EXPECT_TRUE(session->user()->dataStore()->recentTocSearches(10).empty()) << "another account's lists";
  store->pushTocSearch("late"); // a store kept past its account writes to that account only
  awaitTask(LexivaneUserService().signOut());
  signInAs("robin");
  EXPECT_EQ(session->user()->dataStore()->recentTocSearches(1), std::vector<std::string>{"late"});
}

} // namespace
