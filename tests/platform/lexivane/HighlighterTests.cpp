#include "platform/lexivane/JQHighlighter.h"
#include "platform/lexivane/LexivaneUserService.h"
#include "platform/lexivane/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<std::shared_ptr<JQHighlighter>>;

// label, colour, active, shared, subscribed
std::string describe(const JQHighlighter& highlighter)
{
  return highlighter.getLabel() + ":" + std::to_string(static_cast<int>(highlighter.getColor())) +
         (highlighter.isActive() ? ":active" : "") + (highlighter.isShared() ? ":shared" : "") +
         (highlighter.isSubscribed() ? ":subscribed" : "");
}

std::vector<std::string> describe(const List& list)
{
  std::vector<std::string> result;
  for (const auto& highlighter : list)
    result.push_back(describe(*highlighter));
  return result;
}

class HighlighterTest : public testing::Test {
protected:
  void SetUp() override
  {
    session = fixture.createSession();
    subscription = service.observeHighlighters().subscribe([this](const List& list) { lists.push_back(list); });
    awaitTask(service.signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  }

  const List& current() const { return lists.back(); }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
  LexivaneUserService service;
  std::vector<List> lists;
  Disposable subscription;
};

TEST_F(HighlighterTest, StreamStartsWithTheCurrentListAndFollowsSignIn)
{
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[0].empty()) << "signed out: empty list at once";
  EXPECT_EQ(describe(current()),
            (std::vector<std::string>{"Main:5:active", "Review:3", "Ana's notes:7:shared:subscribed"}));
}

TEST_F(HighlighterTest, CreatedHighlighterJoinsTheOwnOnesInactive)
{
  service.createHighlighter("", JQHighlighterColorEnum{9}, true);
  service.createHighlighter("Quotes", JQHighlighterColorEnum{42}, false);
  EXPECT_EQ(describe(current()), (std::vector<std::string>{"Main:5:active", "Review:3", "default:9:shared", "Quotes:42",
                                                           "Ana's notes:7:shared:subscribed"}));
  EXPECT_EQ(current()[3]->getHexColor(), "#ffa0ea") << "an unknown colour shows pink";
  EXPECT_EQ(current()[3]->getDarkHexColor(), "#ce3eae");
}

TEST_F(HighlighterTest, MutationsRepublishAndKeepOneActive)
{
  auto review = current()[1];
  review->makeActive();
  review->setLabel("Revision");
  review->setColor(JQHighlighterColorEnum{8});
  review->setShared(true);
  EXPECT_EQ(describe(current()), (std::vector<std::string>{"Main:5", "Revision:8:active:shared",
                                                           "Ana's notes:7:shared:subscribed"}));
  EXPECT_EQ(describe(*review), "Review:3") << "a published highlighter is a snapshot";
  EXPECT_TRUE(*review == *current()[1]) << "equal by guid";
}

TEST_F(HighlighterTest, SubscribedHighlightersAreReadOnly)
{
  const auto published = lists.size();
  auto subscribed = current()[2];
  subscribed->makeActive();
  subscribed->setLabel("Mine now");
  subscribed->setShared(false);
  EXPECT_EQ(lists.size(), published);
  EXPECT_EQ(describe(*subscribed), "Ana's notes:7:shared:subscribed");
}

TEST_F(HighlighterTest, HighlightersOfAnEarlierAccountChangeNothing)
{
  auto main = current()[0];
  awaitTask(service.signOut());
  awaitTask(service.signIn(fixture.tokens().issueSignInToken("sam"), nullptr));
  EXPECT_EQ(describe(current()), (std::vector<std::string>{"Main:5:active", "Review:3"}));
  const auto published = lists.size();
  main->setLabel("Changed");
  EXPECT_EQ(lists.size(), published);
  service.createHighlighter("Sam's", JQHighlighterColorEnum{2}, false);
  awaitTask(service.signOut());
  service.createHighlighter("Nobody's", JQHighlighterColorEnum{2}, false);
  EXPECT_TRUE(current().empty());
}

} // namespace
