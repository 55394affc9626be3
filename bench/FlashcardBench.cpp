// The reading framework's flashcards: a deck of 5,000 cards with 20 marks each, read
// back with its latest marks through the account's flashcard service (no latency).
// The baseline reads the same rows with plain SQLite calls into plain structures.
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/study/FlashcardStore.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/accounts/JQSession.h"
#include "platform/lexivane/accounts/JQSessionConfig.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/remote/LexivaneEnvironment.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoTokenStore.h"

#include "Baseline.h"
#include "FrameworkBench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int cardCount = 5'000;
constexpr int marksPerCard = 20;

// A signed-in account without latency whose one deck holds the cards and marks.
class BenchDeck {
public:
  BenchDeck()
  {
    installScheduler();
    std::string pattern = (fs::temp_directory_path() / "lexivane-flashcard-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    folder = pattern;
    fs::create_directories(folder / "demo");
    std::ofstream(folder / "demo" / "service.json")
        << R"({"formatVersion": 1, "service": {"latencySeconds": 0}, "books": [],
              "accounts": [{"id": "kim", "guid": "g-kim", "email": "kim@example.org"}]})";
    auto opened = std::make_shared<std::weak_ptr<DemoRemoteService>>();
    auto openDemo = DemoRemoteService::factory((folder / "demo").string());
    LexivaneSession::configureForTesting(
        {(folder / "data").string(), (folder / "cache").string(), [] { return Date::now(); },
         [openDemo, opened](const RemoteService::Context& context) {
           auto remote = openDemo(context);
           *opened = std::static_pointer_cast<DemoRemoteService>(remote);
           return remote;
         }});
    LexivaneSession::configure(std::make_shared<BenchConfig>(), true);
    session = JQSession::createSessionWithDelegate(nullptr, LexivaneSession::sessionConfig());
    if (!session)
      std::abort();
    session->applicationStartup();
    awaitVoid(LexivaneUserService().signIn(opened->lock()->tokens().issueSignInToken("kim"), nullptr));

    auto& database = *session->database();
    FlashcardStore store(database, "kim");
    database.transaction([&] {
      deck = store.addDeck("Everything", "978-1", Date(1'700'000'000)).uuid;
      for (int card = 0; card < cardCount; ++card) {
        const auto uuid = store
                              .addCard(deck, {0, "Front of card " + std::to_string(card)},
                                       {0, "The back of card " + std::to_string(card) + ", a sentence or so long."},
                                       Date(1'700'000'000))
                              .uuid;
        for (int mark = 0; mark < marksPerCard; ++mark)
          store.addMark(uuid, mark % 2 ? 100 : 0, Date(1'700'000'000 + mark));
      }
    });
    flashcards = session->user()->flashcards();
  }
  ~BenchDeck()
  {
    flashcards.reset();
    session.reset();
    LexivaneSession::configureForTesting({});
    fs::remove_all(folder);
  }

  fs::path folder;
  std::shared_ptr<Session> session;
  std::shared_ptr<Flashcards> flashcards;
  std::string deck;
};

// The plainest reading: two statements, rows into plain structures, the newest mark
// of each card picked by its time.
struct PlainCard {
  std::string uuid;
  std::string front;
  std::string back;
  std::vector<std::pair<double, int>> marks;
};

std::vector<PlainCard> plainRead(sqlite3* db, const std::string& deck)
{
  std::vector<PlainCard> cards;
  std::unordered_map<std::string, std::size_t> place;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT uuid, front_value, back_value FROM flashcard_card WHERE deck_uuid = ? ORDER BY position",
                     -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, deck.c_str(), -1, SQLITE_STATIC);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto column = [&](int i) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))); };
    place.emplace(column(0), cards.size());
    cards.push_back({column(0), column(1), column(2), {}});
  }
  sqlite3_finalize(statement);
  sqlite3_prepare_v2(db, "SELECT card_uuid, level, marked_at FROM flashcard_mark WHERE deck_uuid = ?", -1, &statement,
                     nullptr);
  sqlite3_bind_text(statement, 1, deck.c_str(), -1, SQLITE_STATIC);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto found = place.find(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    if (found != place.end())
      cards[found->second].marks.emplace_back(sqlite3_column_double(statement, 2), sqlite3_column_int(statement, 1));
  }
  sqlite3_finalize(statement);
  return cards;
}

void readingADeckWithItsLatestMarks(benchmark::State& state)
{
  BenchDeck bench;
  std::size_t latest = 0;
  for (auto _ : state) {
    const auto deck = await(bench.flashcards->getDeck(bench.deck));
    latest = deck.latestProficiencies.size();
    benchmark::DoNotOptimize(deck);
  }
  if (latest != cardCount)
    state.SkipWithError("the deck came back without every card's latest mark");
  sqlite3* db = nullptr;
  sqlite3_open_v2((bench.folder / "data" / "lexivane.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  runBaseline(state, [&] {
    auto cards = plainRead(db, bench.deck);
    std::size_t newest = 0;
    for (const auto& card : cards)
      if (!card.marks.empty())
        newest += std::max_element(card.marks.begin(), card.marks.end())->second;
    benchmark::DoNotOptimize(newest);
  });
  sqlite3_close(db);
  state.counters["cards"] = cardCount;
  state.counters["marks"] = cardCount * marksPerCard;
}
BENCHMARK(readingADeckWithItsLatestMarks)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
