#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeck.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeckList.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"
#include "platform/lexivane/base/JQTaskCancellationToken.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"
#include "support/lexivane/MockFlashcards.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// The mock covers every member the system may call.
static_assert(!std::is_abstract_v<MockFlashcards>);

using Content = JQFlashcardContentRecord;
using DeckList = std::vector<JQFlashcardDeckRecord>;

Content text(std::string value)
{
  return {Content::textKind, std::move(value)};
}

std::vector<std::string> titles(const DeckList& decks)
{
  std::vector<std::string> result;
  for (const auto& deck : decks)
    result.push_back(deck.title);
  return result;
}

std::vector<std::string> fronts(const JQFlashcardDeckRecord& deck)
{
  std::vector<std::string> result;
  for (const auto& card : deck.cards)
    result.push_back(card.front.value);
  return result;
}

std::vector<std::int32_t> levelsOf(const std::vector<JQFlashcardProficiencyRecord>& marks)
{
  std::vector<std::int32_t> result;
  for (const auto& mark : marks)
    result.push_back(mark.level);
  return result;
}

// "kind: message" of a call expected to throw a LexivaneError.
std::string failure(const std::function<void()>& call)
{
  try {
    call();
  } catch (const LexivaneError& error) {
    const char* kinds[] = {"taskFailed", "notSignedIn", "notFound", "invalidArgument", "storageFailure"};
    return std::string(kinds[static_cast<int>(error.kind())]) +
           (error.kind() == LexivaneError::Kind::taskFailed ? " " + std::to_string(error.code()) : "");
  }
  return "no error";
}

class FlashcardTest : public testing::Test {
protected:
  void SetUp() override
  {
    fixture.service["accounts"][0]["flashcardDecks"] = nlohmann::json::parse(R"json([
      {"title": "Tides", "isbn": "978-1", "cards": [{"front": "Spring tide", "back": "A large range"},
                                                    {"front": "Neap tide", "back": "A small range"}]},
      {"title": "General", "cards": []}
    ])json");
    openSession();
  }

  void openSession()
  {
    if (session)
      session->applicationShutdown();
    session.reset();
    fixture.writeService();
    fixture.configure();
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }

  void signInAs(const std::string& account)
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken(account), nullptr));
  }
  void signOut() { awaitTask(LexivaneUserService().signOut()); }

  std::shared_ptr<Flashcards> flashcards() { return session->user()->flashcards(); }

  // The outcome of getDeckList, run to its end.
  JQTaskCallbackForFlashcardDeckList::Status deckList(std::map<std::string, std::string> parameters)
  {
    std::vector<JQTaskCallbackForFlashcardDeckList::Status> received;
    flashcards()->getDeckList(parameters, std::make_shared<JQTaskCallbackForFlashcardDeckList>(
                                              [&](const auto& status) { received.push_back(status); }));
    VirtualScheduler::current().runUntilIdle();
    EXPECT_EQ(received.size(), 1u);
    return received.at(0);
  }
  DeckList decksOf(const std::string& book)
  {
    const auto status = deckList({{"isbn", book}});
    const auto* result = std::get_if<JQTaskCallbackForFlashcardDeckList::Status::Result>(&status.outcome);
    EXPECT_TRUE(result) << "the list failed";
    return result ? result->value : DeckList{};
  }
  std::int32_t mark(const std::string& card, std::int32_t level)
  {
    std::optional<JQTaskCallbackForFlashcardProficiency::Status> received;
    flashcards()->addProficiency(card, level, std::make_shared<JQTaskCallbackForFlashcardProficiency>(
                                                  [&](const auto& status) { received = status; }));
    VirtualScheduler::current().runUntilIdle();
    const auto* result = std::get_if<JQTaskCallbackForFlashcardProficiency::Status::Result>(&received->outcome);
    EXPECT_TRUE(result);
    return result ? result->value.level : -1;
  }
  std::int64_t count(const std::string& table)
  {
    return std::get<std::int64_t>(*session->database()->queryValue("SELECT count(*) FROM " + table));
  }

  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

TEST_F(FlashcardTest, ADecksWholeLifeSurvivesAReopenedSession)
{
  EXPECT_EQ(flashcards(), nullptr) << "none while signed out";
  signInAs("robin");
  auto deck = awaitTask(flashcards()->addDeck("Anatomy", "978-2"));
  EXPECT_EQ(deck.title, "Anatomy");
  EXPECT_EQ(deck.metadata, (std::map<std::string, std::string>{{"isbn", "978-2"}}));
  EXPECT_EQ(deck.createdAt.timeIntervalSince1970(), DemoServiceFixture::clockStart + 0.5 + 0.5) << "sign-in, latency";
  deck = awaitTask(flashcards()->updateDeck(deck.uuid, "Human anatomy"));
  EXPECT_EQ(deck.title, "Human anatomy");

  const Content figure(Content::imageKind, "OEBPS/images/heart.png",
                       {{Content::altTextKey, "A heart"}, {Content::captionTitleKey, "Figure 2.1"},
                        {Content::captionBodyKey, "The four chambers"}});
  const auto heart = awaitTask(flashcards()->addCard(deck.uuid, text("Heart"), figure));
  const auto lung = awaitTask(flashcards()->addCard(deck.uuid, text("Lung"), text("Breathes")));
  const auto liver = awaitTask(flashcards()->addCard(deck.uuid, text("Liver"), text("Filters")));
  EXPECT_EQ(heart.back, figure);
  EXPECT_EQ(awaitTask(flashcards()->removeCard(lung.uuid)), lung.uuid);
  const auto kidney = awaitTask(flashcards()->addCard(deck.uuid, text("Kidney"), text("Cleans")));
  const auto edited = awaitTask(flashcards()->updateCard(liver.uuid, text("Liver"), text("Filters the blood")));
  EXPECT_EQ(edited.uuid, liver.uuid);

  EXPECT_EQ(mark(heart.uuid, 0), 0);
  EXPECT_EQ(mark(heart.uuid, 100), 100);
  EXPECT_EQ(mark(kidney.uuid, 50), 50) << "other levels are kept as given";

  openSession();
  deck = awaitTask(flashcards()->getDeck(deck.uuid));
  EXPECT_EQ(deck.title, "Human anatomy");
  EXPECT_EQ(fronts(deck), (std::vector<std::string>{"Kidney", "Liver", "Heart"}))
      << "display order: newest first, edits keep their place";
  EXPECT_EQ(deck.cardCount, 3);
  EXPECT_EQ(deck.cards[2].back, figure);
  EXPECT_EQ(deck.cards[1].back.value, "Filters the blood");
  EXPECT_EQ(levelsOf(deck.cards[2].proficiencies), (std::vector<std::int32_t>{100, 0})) << "newest first";
  EXPECT_EQ(levelsOf(deck.latestProficiencies), (std::vector<std::int32_t>{50, 100}));
  EXPECT_EQ(deck.latestProficiencies[0].cardUuid, kidney.uuid);
  EXPECT_EQ(deck.cards[2].proficiencies[0].deckUuid, deck.uuid);

  EXPECT_EQ(awaitTask(flashcards()->removeDeck(deck.uuid)), deck.uuid);
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->getDeck(deck.uuid)); }), "notFound");
  EXPECT_EQ(count("flashcard_mark"), 0) << "marks go with their deck";
  EXPECT_EQ(count("flashcard_card"), 2) << "only the seeded cards remain";
}

TEST_F(FlashcardTest, DecksBelongToTheirAccountAndBook)
{
  signInAs("robin");
  EXPECT_EQ(titles(decksOf("978-1")), (std::vector<std::string>{"Tides"})) << "seeded at first sign-in";
  const auto seeded = awaitTask(flashcards()->getDeck(decksOf("978-1")[0].uuid));
  EXPECT_EQ(fronts(seeded), (std::vector<std::string>{"Spring tide", "Neap tide"}));
  awaitTask(flashcards()->addCard(seeded.uuid, text("Ebb"), text("Falling")));
  awaitTask(flashcards()->addCard(seeded.uuid, text("Flood"), text("Rising")));
  EXPECT_EQ(fronts(awaitTask(flashcards()->getDeck(seeded.uuid))),
            (std::vector<std::string>{"Flood", "Ebb", "Spring tide", "Neap tide"}))
      << "added cards first, newest first; seeded ones keep their listed order";
  awaitTask(flashcards()->addDeck("Harbour words", "978-2"));
  awaitTask(flashcards()->addDeck("More tides", "978-1"));
  EXPECT_EQ(titles(decksOf("978-1")), (std::vector<std::string>{"Tides", "More tides"})) << "creation order";
  const auto all = std::get<JQTaskCallbackForFlashcardDeckList::Status::Result>(deckList({}).outcome).value;
  EXPECT_EQ(titles(all), (std::vector<std::string>{"Tides", "General", "Harbour words", "More tides"}));
  EXPECT_EQ(all[0].cardCount, 4);
  EXPECT_TRUE(all[0].cards.empty()) << "a list carries no cards";

  const auto kept = flashcards();
  signOut();
  EXPECT_EQ(failure([&] { awaitTask(kept->getDeck(seeded.uuid)); }), "notSignedIn");
  signInAs("sam");
  EXPECT_TRUE(decksOf("978-1").empty());
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->getDeck(seeded.uuid)); }), "notFound") << "robin's deck";
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->addCard(seeded.uuid, text("a"), text("b"))); }), "notFound");
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->removeCard(seeded.cards[0].uuid)); }), "notFound");
  signOut();
  signInAs("robin");
  EXPECT_EQ(titles(decksOf("978-1")), (std::vector<std::string>{"Tides", "More tides"})) << "seeded only once";
}

TEST_F(FlashcardTest, AnInjectedFailureReachesTheNextCallOnlyAndChangesNothing)
{
  signInAs("robin");
  const auto before = decksOf("978-1");
  DemoService::failNextFlashcardCall("The flashcard service is unavailable");
  const auto status = deckList({{"isbn", "978-1"}});
  const auto* error = std::get_if<JQTaskCallbackForFlashcardDeckList::Status::Error>(&status.outcome);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, "The flashcard service is unavailable");
  EXPECT_EQ(error->code, 500);
  ASSERT_TRUE(error->partial);
  EXPECT_TRUE(error->partial->empty());
  EXPECT_EQ(decksOf("978-1").size(), before.size()) << "the next call goes through";

  const auto card = before[0].uuid;
  DemoService::failNextFlashcardCall("Down");
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->addDeck("Lost", "978-1")); }), "taskFailed 500");
  DemoService::failNextFlashcardCall("Down");
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->removeDeck(card)); }), "taskFailed 500");
  EXPECT_EQ(titles(decksOf("978-1")), titles(before));

  DemoService::failNextFlashcardCall("Down");
  std::optional<JQTaskCallbackForFlashcardDeck::Status> deck;
  flashcards()->getDeck(card, std::make_shared<JQTaskCallbackForFlashcardDeck>([&](const auto& s) { deck = s; }));
  VirtualScheduler::current().runUntilIdle();
  const auto* deckError = std::get_if<JQTaskCallbackForFlashcardDeck::Status::Error>(&deck->outcome);
  ASSERT_TRUE(deckError);
  EXPECT_FALSE(deckError->partial);
}

// The demo's switch fails the first changes to flashcards, as the service not
// answering; reads go through meanwhile and are not counted, and what failed is not kept.
TEST_F(FlashcardTest, TheEnvironmentFailsTheFirstChangesOnly)
{
  struct Switch {
    Switch() { ::setenv("LEXIVANE_DEMO_FLASHCARD_FAILURES", "2", 1); }
    ~Switch() { ::unsetenv("LEXIVANE_DEMO_FLASHCARD_FAILURES"); }
  } on;
  signInAs("robin");
  const auto before = decksOf("978-1");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(decksOf("978-1").size(), before.size()) << "reads take no failure";
  std::string message;
  try {
    awaitTask(flashcards()->addDeck("Lost", "978-1"));
  } catch (const LexivaneError& error) {
    message = error.message();
  }
  EXPECT_EQ(message, "The flashcard service did not answer.");
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->removeDeck(before[0].uuid)); }), "taskFailed 500");
  EXPECT_EQ(titles(decksOf("978-1")), titles(before)) << "nothing changed";
  awaitTask(flashcards()->addDeck("Kept", "978-1"));
  EXPECT_EQ(decksOf("978-1").size(), before.size() + 1) << "the third change goes through";
}

TEST_F(FlashcardTest, CallbacksComeAfterTheLatencyOnceAndACancelledCallChangesNothing)
{
  signInAs("robin");
  const auto card = awaitTask(flashcards()->getDeck(decksOf("978-1")[0].uuid)).cards[0].uuid;
  auto& clock = VirtualScheduler::current();

  int lists = 0;
  flashcards()->getDeckList({}, std::make_shared<JQTaskCallbackForFlashcardDeckList>([&](const auto&) { ++lists; }));
  EXPECT_EQ(lists, 0) << "never inside the call";
  clock.advance(0.49);
  EXPECT_EQ(lists, 0) << "not before the latency";
  clock.advance(0.02);
  EXPECT_EQ(lists, 1);

  std::vector<JQTaskCallbackForFlashcardProficiency::Status> marks;
  const auto token = flashcards()->addProficiency(
      card, 100, std::make_shared<JQTaskCallbackForFlashcardProficiency>([&](const auto& s) { marks.push_back(s); }));
  clock.advance(0.2);
  ASSERT_TRUE(token);
  token->cancel();
  token->cancel();
  clock.runUntilIdle();
  ASSERT_EQ(marks.size(), 1u) << "once";
  EXPECT_TRUE(std::holds_alternative<JQTaskCallbackForFlashcardProficiency::Status::Cancelled>(marks[0].outcome));
  EXPECT_EQ(count("flashcard_mark"), 0) << "a cancelled mark is not given";

  std::vector<JQTaskCallbackForFlashcardDeck::Status> decks;
  const auto late = flashcards()->getDeck(
      decksOf("978-1")[0].uuid, std::make_shared<JQTaskCallbackForFlashcardDeck>([&](const auto& s) { decks.push_back(s); }));
  clock.runUntilIdle();
  late->cancel();
  clock.runUntilIdle();
  ASSERT_EQ(decks.size(), 1u) << "a cancel after the answer changes nothing";
  EXPECT_TRUE(std::holds_alternative<JQTaskCallbackForFlashcardDeck::Status::Result>(decks[0].outcome));
}

struct Side {
  friend void PrintTo(const Side& side, std::ostream* out) { *out << side.name; }
  const char* name;
  Content content;
  bool stored;
};

class FlashcardSideTest : public FlashcardTest, public testing::WithParamInterface<Side> {};

TEST_P(FlashcardSideTest, IsStoredAsGivenOrRefused)
{
  signInAs("robin");
  const auto deck = decksOf("978-1")[0].uuid;
  const auto& side = GetParam().content;
  if (!GetParam().stored) {
    EXPECT_EQ(failure([&] { awaitTask(flashcards()->addCard(deck, text("front"), side)); }), "invalidArgument");
    EXPECT_EQ(awaitTask(flashcards()->getDeck(deck)).cardCount, 2);
    return;
  }
  const auto card = awaitTask(flashcards()->addCard(deck, side, side));
  const auto cards = awaitTask(flashcards()->getDeck(deck)).cards;
  ASSERT_EQ(cards.front().uuid, card.uuid) << "an added card comes first";
  EXPECT_EQ(cards.front().front, side);
  EXPECT_EQ(cards.front().back, side);
}

const std::string markup = std::string("<b>Title</b><script>alert(1)</script>\x01\t\n") + '\0' + "'); DROP TABLE x;--";

INSTANTIATE_TEST_SUITE_P(
    Sides, FlashcardSideTest,
    testing::Values(Side{"a text of 100000 characters", text(std::string(100'000, 'w')), true},
                    Side{"markup and control characters", text(markup), true},
                    Side{"an image of the book", Content(Content::imageKind, "OEBPS/images/fig 1.png", {{0, markup}}), true},
                    Side{"an inline picture", Content(Content::imageKind, "inline-svg/2/1.svg"), true},
                    Side{"a path climbing out", Content(Content::imageKind, "OEBPS/../../secret.png"), false},
                    Side{"a parent folder", Content(Content::imageKind, "../secret.png"), false},
                    Side{"an absolute path", Content(Content::imageKind, "/etc/passwd"), false},
                    Side{"a file address", Content(Content::imageKind, "file:///etc/passwd"), false},
                    Side{"a web address", Content(Content::imageKind, "https://example.org/a.png"), false},
                    Side{"a backslash", Content(Content::imageKind, "OEBPS\\a.png"), false},
                    Side{"no path", Content(Content::imageKind, ""), false},
                    Side{"an unknown kind", Content(7, "x"), false}));

TEST_F(FlashcardTest, TitlesAreKeptAsGivenAndTextThatIsNotUtf8NeverBreaksAStore)
{
  signInAs("robin");
  EXPECT_EQ(failure([&] { awaitTask(flashcards()->addDeck("", "978-1")); }), "invalidArgument");
  const auto deck = awaitTask(flashcards()->addDeck(markup, "978-1"));
  EXPECT_EQ(awaitTask(flashcards()->getDeck(deck.uuid)).title, markup);
  EXPECT_EQ(awaitTask(flashcards()->addDeck("   ", "978-1")).title, "   ") << "spaces are a title";

  const Content broken(Content::imageKind, "OEBPS/a.png", {{Content::altTextKey, "caf\xe9 \xff"}});
  awaitTask(flashcards()->addCard(deck.uuid, text("front"), broken));
  const auto stored = awaitTask(flashcards()->getDeck(deck.uuid)).cards.at(0).back;
  EXPECT_EQ(stored.value, "OEBPS/a.png");
  EXPECT_EQ(stored.metadata.at(Content::altTextKey), "caf\xEF\xBF\xBD \xEF\xBF\xBD") << "replaced, not lost";
  const auto withBook = awaitTask(flashcards()->addDeck("Odd book", "978\xff"));
  EXPECT_EQ(withBook.title, "Odd book");
}

} // namespace
