#include "Recorder.h"

#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Skip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each way of holding a subscription: `hold` keeps it, the returned action ends it.
struct Holder {
  const char* name;
  std::function<std::function<void()>(const Observable<int>&, std::function<void(int)>)> hold;
};

const Holder holders[] = {
    {"AnyCancellable destroyed",
     [](const Observable<int>& stream, std::function<void(int)> handler) -> std::function<void()> {
       auto cancellable = std::make_shared<std::optional<AnyCancellable>>(stream.sink(handler));
       return [cancellable] { cancellable->reset(); };
     }},
    {"Cancellables emptied",
     [](const Observable<int>& stream, std::function<void(int)> handler) -> std::function<void()> {
       auto list = std::make_shared<Cancellables>();
       stream.sink(handler).store(*list);
       return [list] { list->clear(); };
     }},
    {"DisposeBag destroyed",
     [](const Observable<int>& stream, std::function<void(int)> handler) -> std::function<void()> {
       auto bag = std::make_shared<std::optional<DisposeBag>>(std::in_place);
       stream.subscribe(handler).disposed(**bag);
       return [bag] { bag->reset(); };
     }},
    {"DisposeBag replaced",
     [](const Observable<int>& stream, std::function<void(int)> handler) -> std::function<void()> {
       auto bag = std::make_shared<DisposeBag>();
       stream.subscribe(handler).disposed(*bag);
       return [bag] { *bag = DisposeBag(); };
     }},
    {"Disposable disposed",
     [](const Observable<int>& stream, std::function<void(int)> handler) -> std::function<void()> {
       auto disposable = stream.subscribe(handler);
       return [disposable] { disposable.dispose(); };
     }},
};

TEST(Cancellation, EveryHolderStopsDeliveryAtOnce)
{
  for (const auto& holder : holders) {
    SCOPED_TRACE(holder.name);
    PublishRelay<int> relay;
    Events log;
    auto end = holder.hold(relay.map([](int v) { return v * 10; }), [&](int v) { log.push_back(describe(v)); });
    relay.accept(1);
    end();
    relay.accept(2);
    EXPECT_EQ(log, (Events{"10"}));
  }
}

TEST(Cancellation, AnAnyCancellableThatNobodyStoresEndsAtOnce)
{
  PublishRelay<int> relay;
  int heard = 0;
  (void)relay.sink([&] { ++heard; });
  relay.accept(1);
  EXPECT_EQ(heard, 0);
}

TEST(Cancellation, DisposingInsideAHandlerStopsEvenNestedAndSnapshottedDeliveries)
{
  PublishRelay<int> relay;
  Events log;
  Disposable self;
  Disposable other;
  self = relay.subscribe([&](int v) {
    log.push_back("self" + describe(v));
    self.dispose();
    other.dispose();
    relay.accept(v + 1);
  });
  other = relay.map([](int v) { return v; }).subscribe([&](int v) { log.push_back("other" + describe(v)); });
  relay.accept(1);
  EXPECT_EQ(log, (Events{"self1"}));
}

TEST(Lifetime, WeakHandlersSkipCallsOnceTheOwnerIsGoneAndDoNotKeepItAlive)
{
  struct Owner {
    std::string name = "owner";
  };
  using Form = std::function<Disposable(const Observable<int>&, std::weak_ptr<Owner>, Events&)>;
  const std::pair<const char*, Form> forms[] = {
      {"subscribe", [](const Observable<int>& s, std::weak_ptr<Owner> o, Events& log) {
         return s.subscribe(o, [&log](Owner& owner, int v) { log.push_back(owner.name + describe(v)); });
       }},
      {"drive", [](const Observable<int>& s, std::weak_ptr<Owner> o, Events& log) {
         return s.drive(o, [&log](Owner& owner, int v) { log.push_back(owner.name + describe(v)); });
       }},
      {"bind", [](const Observable<int>& s, std::weak_ptr<Owner> o, Events& log) {
         return s.bind(o, [&log](Owner& owner, int v) { log.push_back(owner.name + describe(v)); });
       }},
      {"sink", [](const Observable<int>& s, std::weak_ptr<Owner> o, Events& log) {
         auto cancellable = std::make_shared<AnyCancellable>(
             s.sink(o, [&log](Owner& owner, int v) { log.push_back(owner.name + describe(v)); }));
         // Kept by the returned subscription's handler for the test's length.
         return s.subscribe([cancellable] {});
       }},
  };
  for (const auto& [name, form] : forms) {
    SCOPED_TRACE(name);
    BehaviorRelay<int> relay(1);
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> watch = owner;
    Events log;
    auto subscription = form(relay, owner, log);
    relay.accept(2);
    owner.reset();
    EXPECT_TRUE(watch.expired());
    relay.accept(3);
    EXPECT_EQ(log, (Events{"owner1", "owner2"}));
  }
}

TEST(Lifetime, ADestroyedSourceEndsItsSubscriptionsQuietlyAndReleasesThem)
{
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  Events log;
  Disposable subscription;
  {
    PublishSubject<int> subject;
    subscription = subject.map([token](int v) { return v + *token; })
                       .subscribe([&](int v) { log.push_back(describe(v)); },
                                  [&](std::exception_ptr) { log.push_back("error"); },
                                  [&] { log.push_back("done"); });
    token.reset();
    subject.onNext(1);
  }
  EXPECT_EQ(log, (Events{"1"}));
  EXPECT_TRUE(watch.expired());
}

TEST(Lifetime, EachSubscriptionRunsItsOwnChain)
{
  BehaviorRelay<int> relay(0);
  auto afterFirst = relay.skip(1);
  Recorder<int> early;
  auto a = early.record(afterFirst);
  relay.accept(1);
  Recorder<int> late;
  auto b = late.record(afterFirst);
  relay.accept(2);
  EXPECT_EQ(early.events, (Events{"1", "2"}));
  EXPECT_EQ(late.events, (Events{"2"}));
}

} // namespace
