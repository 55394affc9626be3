#include "core/shared/dependencies/UserDataStoreClient.h"

#include "platform/dependencies/IssueReporting.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/books/UserDataStore.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Queries = std::vector<std::string>;

class UserDataStoreClientLive : public testing::Test {
public:
  void SetUp() override
  {
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }

  void signIn(const std::string& account)
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken(account), nullptr));
  }
  void signOut() { awaitTask(LexivaneUserService().signOut()); }

  // Robin's book 978-1 as Lexivane's library hands it out; robin stays signed in.
  std::shared_ptr<Book> robinsBook()
  {
    signIn("robin");
    awaitTask(LexivaneLibraryService().refresh(nullptr));
    return LexivaneLibraryService().getBook("/anywhere/978-1");
  }

  // Every list the client reads, at the given maximum.
  std::vector<Queries> lists(std::int32_t max) const
  {
    return {client.recentTocSearches(max), client.recentBookSearches(max, book),
            client.recentLibraryContentSearches(max)};
  }

  UserDataStoreClient client = DependencyKey<UserDataStoreClient>::liveValue();
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  std::shared_ptr<Book> book;
};

TEST_F(UserDataStoreClientLive, ReachesTheStoreOfWhoeverIsSignedInAtEachCall)
{
  book = robinsBook();
  ASSERT_TRUE(book);
  signOut();

  withExpectedIssues(0, [&] {
    // Signed out: nothing is kept anywhere and every list reads empty.
    client.pushTocSearch("early");
    client.pushBookSearch("early", book);
    client.pushLibraryContentSearch("early");
    EXPECT_EQ(lists(10), (std::vector<Queries>{{}, {}, {}}));

    // Signed in after the client was made: the next calls reach robin's store.
    signIn("robin");
    EXPECT_EQ(lists(10), (std::vector<Queries>{{}, {}, {}})) << "the signed-out pushes went nowhere";
    for (const char* query : {"tides", "moon", "tides"}) {
      client.pushTocSearch(query);
      client.pushBookSearch(std::string("b ") + query, book);
      client.pushLibraryContentSearch(std::string("l ") + query);
    }
    client.pushBookSearch("no book", nullptr);

    const auto store = session->user()->dataStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(lists(10), (std::vector<Queries>{{"tides", "moon"}, {"b tides", "b moon"}, {"l tides", "l moon"}}));
    // The maximum reaches the store unchanged, whatever it is.
    for (std::int32_t max : {-1, 0, 1, 2, 100}) {
      SCOPED_TRACE(max);
      EXPECT_EQ(lists(max), (std::vector<Queries>{store->recentTocSearches(max), store->recentBookSearches(max, book),
                                                  store->recentLibraryContentSearches(max)}));
    }
    EXPECT_EQ(lists(1), (std::vector<Queries>{{"tides"}, {"b tides"}, {"l tides"}}));

    // Another account has lists of its own; robin's come back with robin.
    signOut();
    EXPECT_EQ(lists(10), (std::vector<Queries>{{}, {}, {}}));
    signIn("sam");
    EXPECT_EQ(client.recentTocSearches(10), Queries());
    signOut();
    signIn("robin");
    EXPECT_EQ(client.recentTocSearches(10), (Queries{"tides", "moon"}));
  });
}

TEST_F(UserDataStoreClientLive, WithoutASessionPushesAreDroppedAndReadsAreEmpty)
{
  book = robinsBook();
  fixture.configure(); // forgets the session
  withExpectedIssues(0, [&] {
    client.pushTocSearch("lost");
    client.pushBookSearch("lost", book);
    client.pushLibraryContentSearch("lost");
    EXPECT_EQ(lists(10), (std::vector<Queries>{{}, {}, {}}));
  });
}

} // namespace
