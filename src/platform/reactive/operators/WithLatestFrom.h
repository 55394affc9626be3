#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"

#include <optional>

// On each source value, emits it combined with the latest value of the other stream;
// nothing while the other has none, and nothing when only the other changes.
template <class E, class U, class Out, class F>
class WithLatestFromSink final : public Sink<E, Out> {
public:
  WithLatestFromSink(std::shared_ptr<Observer<Out>> downstream, F combine)
      : Sink<E, Out>(std::move(downstream)), combine_(std::move(combine))
  {
  }

  void onNext(const E& value) override
  {
    if (!this->isDisposed() && latest_)
      this->forward(combine_(value, *latest_));
  }

  void otherNext(const U& value) { latest_ = value; }

private:
  F combine_;
  std::optional<U> latest_;
};

template <class Parent, class U>
class LatestValueInput final : public Observer<U> {
public:
  explicit LatestValueInput(std::shared_ptr<Parent> parent) : parent_(std::move(parent)) {}
  void onNext(const U& value) override { parent_->otherNext(value); }
  void onError(std::exception_ptr error) override { parent_->onError(error); }
  void onCompleted() override {}

private:
  const std::shared_ptr<Parent> parent_;
};

template <class E, class U, class Out, class F>
class WithLatestFromProducer final : public Producer<Out> {
public:
  WithLatestFromProducer(std::shared_ptr<Producer<E>> source, std::shared_ptr<Producer<U>> other, F combine)
      : source_(std::move(source)), other_(std::move(other)), combine_(std::move(combine))
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<Out>>& observer) override
  {
    using S = WithLatestFromSink<E, U, Out, F>;
    auto sink = std::make_shared<S>(observer, combine_);
    // The other stream first, so that its replayed value is there for the source's.
    if (other_)
      sink->attach(other_->subscribe(std::make_shared<LatestValueInput<S, U>>(sink)));
    if (source_ && !sink->isDisposed())
      sink->attach(source_->subscribe(sink));
    return Disposable(sink);
  }

private:
  const std::shared_ptr<Producer<E>> source_;
  const std::shared_ptr<Producer<U>> other_;
  const F combine_;
};

template <class T>
template <class U, class F>
auto Observable<T>::withLatestFrom(const Observable<U>& other, F combine) const
{
  using UE = ElementOf<U>;
  using R = std::decay_t<std::invoke_result_t<F&, const Element&, const UE&>>;
  using P = WithLatestFromProducer<Element, UE, R, F>;
  return Observable<R>(std::make_shared<P>(producer_, other.producer(), std::move(combine)));
}

template <class T>
template <class U>
Observable<std::tuple<T, U>> Observable<T>::withLatestFrom(const Observable<U>& other) const
{
  return withLatestFrom(other, [](const Element& value, const ElementOf<U>& latest) {
    return std::tuple<T, U>(value, latest);
  });
}
