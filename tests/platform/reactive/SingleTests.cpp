#include "Recorder.h"

#include "platform/foundation/Task.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/Single.h"
#include "platform/reactive/operators/FlatMapLatest.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a fetch task did: how far it got.
struct FetchLog {
  int started = 0;
  int cancelled = 0;
};

Task<int> fetch(std::shared_ptr<FetchLog> log, int value, double seconds)
{
  ++log->started;
  try {
    co_await Task<>::sleep(seconds);
  } catch (const CancellationError&) {
    ++log->cancelled;
    throw;
  }
  if (value < 0)
    throw TestError();
  co_return value;
}

Single<int> fetchSingle(std::shared_ptr<FetchLog> log, int value, double seconds)
{
  return Single<int>::fromTask([log, value, seconds] { return fetch(log, value, seconds); });
}

TEST(Single, EmitsTheTaskValueThenCompletionOrItsError)
{
  auto log = std::make_shared<FetchLog>();
  Recorder<int> success;
  Recorder<int> failure;
  auto a = success.record(fetchSingle(log, 42, 1.0));
  auto b = failure.record(fetchSingle(log, -1, 1.0));
  EXPECT_EQ(log->started, 0);
  clock().runUntilIdle();
  EXPECT_EQ(success.events, (Events{"42", "done"}));
  EXPECT_EQ(failure.events, (Events{"error"}));
}

TEST(Single, DisposingCancelsTheTaskAndDropsItsResult)
{
  auto log = std::make_shared<FetchLog>();
  Recorder<int> recorder;
  auto subscription = recorder.record(fetchSingle(log, 42, 1.0));
  clock().advance(0.5);
  subscription.dispose();
  clock().runUntilIdle();
  EXPECT_EQ(log->started, 1);
  EXPECT_EQ(log->cancelled, 1);
  EXPECT_TRUE(recorder.events.empty());
}

TEST(FlatMapLatest, ANewerTriggerCancelsTheOlderFetchAndDropsItsResult)
{
  auto log = std::make_shared<FetchLog>();
  PublishRelay<int> triggers;
  Recorder<int> recorder;
  auto subscription =
      recorder.record(triggers.flatMapLatest([log](int value) { return fetchSingle(log, value, 1.0); }));
  triggers.accept(1);
  clock().advance(0.5);
  triggers.accept(2);
  clock().runUntilIdle();
  EXPECT_EQ(log->started, 2);
  EXPECT_EQ(log->cancelled, 1);
  EXPECT_EQ(recorder.events, (Events{"2"}));
}

} // namespace
