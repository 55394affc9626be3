#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SinkBase.h"

#include <optional>
#include <tuple>
#include <utility>

// Holds the latest value of each source and emits the whole tuple once every source
// has produced one.
template <class... Es>
class CombineLatestSink final : public SinkBase {
public:
  using Tuple = std::tuple<Es...>;

  explicit CombineLatestSink(std::shared_ptr<Observer<Tuple>> downstream) : downstream_(std::move(downstream)) {}

  template <std::size_t I>
  void next(const std::tuple_element_t<I, Tuple>& value)
  {
    if (isDisposed())
      return;
    std::get<I>(latest_) = value;
    if (!complete_)
      complete_ = std::apply([](const auto&... each) { return (each.has_value() && ...); }, latest_);
    if (complete_)
      downstream_->onNext(std::apply([](const auto&... each) { return Tuple(*each...); }, latest_));
  }

  void fail(std::exception_ptr error)
  {
    if (isDisposed())
      return;
    dispose();
    downstream_->onError(error);
  }

  void sourceCompleted()
  {
    if (isDisposed() || ++completed_ < sizeof...(Es))
      return;
    dispose();
    downstream_->onCompleted();
  }

private:
  const std::shared_ptr<Observer<Tuple>> downstream_;
  std::tuple<std::optional<Es>...> latest_;
  bool complete_ = false;
  std::size_t completed_ = 0;
};

template <class Parent, std::size_t I, class E>
class CombineLatestInput final : public Observer<E> {
public:
  explicit CombineLatestInput(std::shared_ptr<Parent> parent) : parent_(std::move(parent)) {}
  void onNext(const E& value) override { parent_->template next<I>(value); }
  void onError(std::exception_ptr error) override { parent_->fail(error); }
  void onCompleted() override { parent_->sourceCompleted(); }

private:
  const std::shared_ptr<Parent> parent_;
};

template <class... Es>
class CombineLatestProducer final : public Producer<std::tuple<Es...>> {
public:
  using Tuple = std::tuple<Es...>;

  explicit CombineLatestProducer(std::tuple<std::shared_ptr<Producer<Es>>...> sources) : sources_(std::move(sources)) {}

  Disposable subscribe(const std::shared_ptr<Observer<Tuple>>& observer) override
  {
    auto sink = std::make_shared<CombineLatestSink<Es...>>(observer);
    subscribeAll(sink, std::index_sequence_for<Es...>());
    return Disposable(sink);
  }

private:
  template <std::size_t... Is>
  void subscribeAll(const std::shared_ptr<CombineLatestSink<Es...>>& sink, std::index_sequence<Is...>)
  {
    (subscribeOne<Is>(sink), ...);
  }

  template <std::size_t I>
  void subscribeOne(const std::shared_ptr<CombineLatestSink<Es...>>& sink)
  {
    using E = std::tuple_element_t<I, Tuple>;
    const auto& source = std::get<I>(sources_);
    if (sink->isDisposed() || !source)
      return;
    sink->attach(source->subscribe(std::make_shared<CombineLatestInput<CombineLatestSink<Es...>, I, E>>(sink)));
  }

  const std::tuple<std::shared_ptr<Producer<Es>>...> sources_;
};

// The tuple of the latest values, each time any source emits, once all have emitted.
// Sources are subscribed in argument order, so when all of them replay a current
// value exactly one tuple comes out during subscription.
template <class... Ts>
Observable<std::tuple<ElementOf<Ts>...>> combineLatest(const Observable<Ts>&... sources)
{
  static_assert(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4, "combineLatest takes 2 to 4 sources");
  using P = CombineLatestProducer<ElementOf<Ts>...>;
  return Observable<std::tuple<ElementOf<Ts>...>>(std::make_shared<P>(std::make_tuple(sources.producer()...)));
}
