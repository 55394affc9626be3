#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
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

namespace {

TEST(HighlighterSeeding, FirstSignInSeedsTheSubscribedHighlightersHighlightsOnce)
{
  DemoServiceFixture fixture;
  fixture.service["highlighters"][0]["highlights"] = nlohmann::json::parse(R"json([
      {"book": "978-1", "start": "epubcfi(/6/4[c1]!/4:10)", "end": "epubcfi(/6/4[c1]!/4:42)",
       "text": "the tide", "note": "Look here"},
      {"book": "978-2", "start": "epubcfi(/6/2[a]!/4:0)", "end": "epubcfi(/6/6[c]!/4:3)", "text": "across"},
      {"book": "978-2", "start": "epubcfi(/6/6[c]!/4:9)", "end": "epubcfi(/6/2[a]!/4:0)", "text": "backwards"},
      {"book": "978-2", "start": "not a location", "end": "epubcfi(/6/2[a]!/4:0)", "text": "broken"}])json");
  fixture.writeService();
  fixture.configure();
  const auto session = fixture.createSession();
  LexivaneUserService service;
  awaitTask(service.signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  const auto rows = [&] {
    return session->database()->query(
        "SELECT book_id, highlighter_guid, start_spine, start_offset, end_spine, end_offset, selection_text, "
        "coalesce(note, '-'), published_by FROM highlight WHERE account_id = 'robin' ORDER BY id");
  };
  using Row = LexivaneDatabase::Row;
  const auto s = [](const char* text) { return LexivaneDatabase::Value(std::string(text)); };
  const auto n = [](std::int64_t value) { return LexivaneDatabase::Value(value); };
  const std::vector<Row> expected = {
      {s("978-1"), s("h-shared"), n(1), n(10), n(1), n(42), s("the tide"), s("Look here"), s("Ana")},
      {s("978-2"), s("h-shared"), n(0), n(0), n(2), n(3), s("across"), s("-"), s("Ana")},
  };
  EXPECT_EQ(rows(), expected) << "the backwards and the broken highlights are left out";
  awaitTask(service.signOut());
  awaitTask(service.signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
  EXPECT_EQ(rows().size(), 2u) << "seeded once";
}

} // namespace
