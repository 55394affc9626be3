#include "Recorder.h"

#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/operators/CompactMap.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/reactive/operators/Take.h"
#include "platform/reactive/operators/TakeUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Skip, AReplayedValueCountsAsTheFirst)
{
  struct Case {
    std::size_t count;
    Events expected;
  };
  const Case cases[] = {{0, {"0", "1", "2"}}, {1, {"1", "2"}}, {2, {"2"}}, {3, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    BehaviorRelay<int> relay(0);
    Recorder<int> recorder;
    auto subscription = recorder.record(relay.dropFirst(c.count));
    relay.accept(1);
    relay.accept(2);
    EXPECT_EQ(recorder.events, c.expected);
  }
}

TEST(Take, FirstPassesOneValueCompletesAndLeavesTheSource)
{
  BehaviorRelay<int> relay(5);
  int upstreamCalls = 0;
  Recorder<int> recorder;
  auto subscription = recorder.record(relay
                                          .map([&](int v) {
                                            ++upstreamCalls;
                                            return v;
                                          })
                                          .first());
  relay.accept(6);
  EXPECT_EQ(recorder.events, (Events{"5", "done"}));
  EXPECT_EQ(upstreamCalls, 1);
}

TEST(TakeUntil, EndsWhenTheTriggerEmitsAtOnceIfItReplays)
{
  BehaviorRelay<bool> initialBehavior(false);
  PublishRelay<int> locations;
  Recorder<int> ended;
  auto a = ended.record(locations.takeUntil(initialBehavior.filter([](bool on) { return !on; })));
  EXPECT_EQ(ended.events, (Events{"done"}));

  BehaviorRelay<bool> later(true);
  Recorder<int> running;
  auto b = running.record(locations.prefix(later.filter([](bool on) { return !on; })));
  locations.accept(1);
  later.accept(false);
  locations.accept(2);
  EXPECT_EQ(running.events, (Events{"1", "done"}));
}

TEST(DistinctUntilChanged, ComparesWithTheLastValueThatPassed)
{
  PublishRelay<int> relay;
  Recorder<int> plain;
  Recorder<int> near;
  auto a = plain.record(relay.distinctUntilChanged());
  auto b = near.record(relay.removeDuplicates([](int x, int y) { return x - y < 2 && y - x < 2; }));
  for (int v : {0, 0, 1, 2, 3, 3, 1})
    relay.accept(v);
  EXPECT_EQ(plain.events, (Events{"0", "1", "2", "3", "1"}));
  // 1 is near 0; 2 is not near 0 (the last that passed) although it is near 1.
  EXPECT_EQ(near.events, (Events{"0", "2"}));
}

struct Book {
  std::string id;
  std::string title;
};

TEST(DistinctUntilChanged, ACustomComparerOverListsOfBookIds)
{
  using Books = std::vector<Book>;
  PublishRelay<Books> relay;
  Events log;
  auto sameIds = [](const Books& a, const Books& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Book& x, const Book& y) { return x.id == y.id; });
  };
  auto subscription = relay.distinctUntilChanged(sameIds).subscribe([&](const Books& books) {
    std::string text;
    for (const auto& book : books)
      text += book.id + ":" + book.title + " ";
    log.push_back(text);
  });
  relay.accept({{"a", "First"}});
  relay.accept({{"a", "Renamed"}});
  relay.accept({{"a", "First"}, {"b", "Second"}});
  relay.accept({});
  EXPECT_EQ(log, (Events{"a:First ", "a:First b:Second ", ""}));
}

TEST(CompactMap, KeepsThePresentResultsUnwrapped)
{
  PublishRelay<std::string> relay;
  Recorder<int> recorder;
  auto subscription = recorder.record(relay.compactMap([](const std::string& text) -> std::optional<int> {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoi(text);
  }));
  for (const char* text : {"12", "", "x1", "7"})
    relay.accept(text);
  EXPECT_EQ(recorder.events, (Events{"12", "7"}));
}

} // namespace
