#include "Recorder.h"

#include "platform/foundation/FatalError.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/Published.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/operators/Skip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace {

struct Counter : ObservableObject {
  Published<int> count{this, 1};
};

TEST(Published, SubscribersHearTheNewValueBeforeItIsStored)
{
  Counter model;
  Events log;
  auto willChange = model.objectWillChange().sink([&] { log.push_back("will change, holds " + describe(model.count.value())); });
  auto values = model.count.publisher().sink([&](int value) {
    log.push_back("got " + describe(value) + ", holds " + describe(model.count.value()));
  });
  model.count = 2;
  model.count = 2;
  EXPECT_EQ(log, (Events{"got 1, holds 1", "will change, holds 1", "got 2, holds 1", "will change, holds 2",
                         "got 2, holds 2"}));
  EXPECT_EQ(model.count.value(), 2);
}

TEST(Published, EndsItsSubscriptionsQuietlyWhenItGoes)
{
  auto model = std::make_unique<Counter>();
  Recorder<int> recorder;
  auto subscription = recorder.record(model->count.publisher());
  auto stream = model->count.publisher();
  model.reset();
  EXPECT_EQ(recorder.events, (Events{"1"}));
}

// A value that notices being read or assigned after it was destroyed, so that a store
// into freed memory fails the test without a sanitizer.
struct Tracked {
  static inline std::set<const Tracked*> alive;
  static inline int usesAfterDestruction = 0;
  int n;

  explicit Tracked(int n = 0) : n(n) { alive.insert(this); }
  Tracked(const Tracked& other) : n(other.n)
  {
    check(&other);
    alive.insert(this);
  }
  Tracked& operator=(const Tracked& other)
  {
    check(this);
    check(&other);
    if (alive.count(this))
      n = other.n;
    return *this;
  }
  ~Tracked() { alive.erase(this); }
  static void check(const Tracked* value) { usesAfterDestruction += alive.count(value) == 0; }
};

struct ClosingWindow : ObservableObject {
  Published<Tracked> done{this, Tracked(0)};
  Tracked answer{1};
};

TEST(Published, AnOwnerReleasedDuringItsOwnSendIsNotTouchedAfterwards)
{
  // A "done" handler that closes its window: the property and the sent value go with it.
  for (const bool fromWillChange : {false, true}) {
    Tracked::usesAfterDestruction = 0;
    auto window = std::make_shared<ClosingWindow>();
    std::weak_ptr<ClosingWindow> watch = window;
    Events heard;
    auto willChange = window->objectWillChange().sink([&] {
      heard.push_back("will change");
      if (fromWillChange)
        window.reset();
    });
    auto values = window->done.publisher().sink([&](const Tracked& value) {
      heard.push_back(describe(value.n));
      if (value.n == 1)
        window.reset();
    });
    window->done = window->answer;
    EXPECT_TRUE(watch.expired());
    const Events expected = fromWillChange ? Events{"0", "will change"} : Events{"0", "will change", "1"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(Tracked::usesAfterDestruction, 0) << (fromWillChange ? "closed by objectWillChange" : "closed by a subscriber");
  }
}

TEST(ValueSubjects, StoreThenDeliverAndReplayTheCurrentValue)
{
  struct Case {
    const char* name;
    std::function<void(int)> send;
    std::function<int()> value;
    Observable<int> stream;
  };
  CurrentValueSubject<int> current(0);
  BehaviorSubject<int> behavior(0);
  BehaviorRelay<int> relay(0);
  const Case cases[] = {
      {"current-value subject", [&](int v) { current.send(v); }, [&] { return current.value(); }, current},
      {"behaviour subject", [&](int v) { behavior.onNext(v); }, [&] { return behavior.value(); }, behavior},
      {"behaviour relay", [&](int v) { relay.accept(v); }, [&] { return relay.value(); }, relay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events log;
    auto first = c.stream.sink([&](int v) { log.push_back(describe(v) + "/" + describe(c.value())); });
    c.send(5);
    Recorder<int> late;
    auto second = late.record(c.stream);
    EXPECT_EQ(log, (Events{"0/0", "5/5"}));
    EXPECT_EQ(late.events, (Events{"5"}));
  }
}

TEST(ValueSubjects, VoidBehaviorRelayReplaysItsInitialEventOncePerSubscriber)
{
  BehaviorRelay<void> changed;
  int first = 0;
  int second = 0;
  auto a = changed.sink([&] { ++first; });
  auto b = changed.sink([&] { ++second; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  changed.accept();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
}

TEST(EventSubjects, LateSubscribersGetOnlyLaterValues)
{
  PassthroughSubject<int> passthrough;
  PublishSubject<int> publish;
  PublishRelay<int> relay;
  PublishRelay<int> signalSource;
  auto signal = signalSource.asSignal();
  auto keepSignalConnected = signal.subscribe([] {});
  const std::pair<const char*, std::function<void(int)>> sends[] = {
      {"passthrough subject", [&](int v) { passthrough.send(v); }},
      {"publish subject", [&](int v) { publish.onNext(v); }},
      {"publish relay", [&](int v) { relay.accept(v); }},
      {"signal", [&](int v) { signalSource.accept(v); }},
  };
  const Observable<int> streams[] = {passthrough, publish, relay, signal};
  for (std::size_t i = 0; i < std::size(sends); ++i) {
    SCOPED_TRACE(sends[i].first);
    sends[i].second(1);
    Recorder<int> late;
    auto subscription = late.record(streams[i]);
    sends[i].second(2);
    EXPECT_EQ(late.events, (Events{"2"}));
  }
}

TEST(Delivery, FollowsSubscriptionOrderOverASnapshotTakenAtSendStart)
{
  PublishRelay<int> relay;
  Events log;
  Disposable third;
  Disposable added;
  auto first = relay.subscribe([&](int v) {
    log.push_back("A" + describe(v));
    if (v == 1) {
      added = relay.subscribe([&](int w) { log.push_back("D" + describe(w)); });
      third.dispose();
    }
  });
  auto second = relay.subscribe([&](int v) { log.push_back("B" + describe(v)); });
  third = relay.subscribe([&](int v) { log.push_back("C" + describe(v)); });
  relay.accept(1);
  relay.accept(2);
  EXPECT_EQ(log, (Events{"A1", "B1", "A2", "B2", "D2"}));
}

TEST(Delivery, ReentrantSendsAreDeliveredDepthFirst)
{
  BehaviorRelay<int> relay(0);
  Events log;
  auto a = relay.skip(1).subscribe([&](int v) {
    log.push_back("A" + describe(v));
    if (v == 1)
      relay.accept(2);
  });
  auto b = relay.skip(1).subscribe([&](int v) { log.push_back("B" + describe(v)); });
  relay.accept(1);
  EXPECT_EQ(log, (Events{"A1", "A2", "B2", "B1"}));
  EXPECT_EQ(relay.value(), 2);
}

TEST(Delivery, ASendFromAnotherThreadStopsWithAFatalError)
{
  PublishRelay<int> relay;
  int heard = 0;
  auto subscription = relay.subscribe([&](int) { ++heard; });
  bool stopped = false;
  std::thread([&] {
    try {
      relay.accept(1);
    } catch (const FatalErrorRaised&) {
      stopped = true;
    }
  }).join();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(heard, 0);
}

TEST(Delivery, AFeedbackLoopBetweenStreamsStopsWithAFatalError)
{
  PublishRelay<int> ping;
  PublishRelay<int> pong;
  auto forth = ping.subscribe([&](int v) { pong.accept(v + 1); });
  auto back = pong.subscribe([&](int v) { ping.accept(v + 1); });
  EXPECT_THROW(ping.accept(0), FatalErrorRaised);
  // The depth count unwound with the exception: a short chain still works.
  back.dispose();
  int heard = 0;
  auto last = pong.subscribe([&] { ++heard; });
  ping.accept(0);
  EXPECT_EQ(heard, 1);
}

TEST(Subjects, CompletedSubjectsHandNewSubscribersTheirEndAtOnce)
{
  PublishSubject<int> completed;
  completed.onCompleted();
  BehaviorSubject<int> failed(3);
  failed.onError(std::make_exception_ptr(TestError()));
  Recorder<int> a;
  Recorder<int> b;
  auto x = a.record(completed);
  auto y = b.record(failed);
  completed.onNext(1);
  EXPECT_EQ(a.events, (Events{"done"}));
  EXPECT_EQ(b.events, (Events{"error"}));
}

} // namespace

namespace {

TEST(Bind, FeedsRelaysAndSubjects)
{
  PublishRelay<int> source;
  BehaviorRelay<int> relay(0);
  PublishSubject<int> subject;
  PassthroughSubject<int> passthrough;
  Recorder<int> fromSubject;
  Recorder<int> fromPassthrough;
  auto a = fromSubject.record(subject);
  auto b = fromPassthrough.record(passthrough);
  auto c = source.bind(relay);
  auto d = source.bind(subject);
  auto e = source.bind(passthrough);
  source.accept(4);
  c.dispose();
  source.accept(5);
  EXPECT_EQ(relay.value(), 4);
  EXPECT_EQ(fromSubject.events, (Events{"4", "5"}));
  EXPECT_EQ(fromPassthrough.events, (Events{"4", "5"}));
}

} // namespace
