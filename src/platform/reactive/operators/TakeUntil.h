#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"

template <class Parent, class U>
class UntilTriggerInput final : public Observer<U> {
public:
  explicit UntilTriggerInput(std::shared_ptr<Parent> parent) : parent_(std::move(parent)) {}
  void onNext(const U&) override { parent_->onCompleted(); }
  void onError(std::exception_ptr error) override { parent_->onError(error); }
  void onCompleted() override {}

private:
  const std::shared_ptr<Parent> parent_;
};

template <class E>
class PassSink final : public Sink<E, E> {
public:
  using Sink<E, E>::Sink;
  void onNext(const E& value) override { this->forward(value); }
};

// Completes when the trigger emits; the trigger is subscribed first, so one that
// replays a value ends the stream during subscription.
template <class E, class U>
class TakeUntilProducer final : public Producer<E> {
public:
  TakeUntilProducer(std::shared_ptr<Producer<E>> source, std::shared_ptr<Producer<U>> trigger)
      : source_(std::move(source)), trigger_(std::move(trigger))
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    auto sink = std::make_shared<PassSink<E>>(observer);
    if (trigger_)
      sink->attach(trigger_->subscribe(std::make_shared<UntilTriggerInput<PassSink<E>, U>>(sink)));
    if (source_ && !sink->isDisposed())
      sink->attach(source_->subscribe(sink));
    return Disposable(sink);
  }

private:
  const std::shared_ptr<Producer<E>> source_;
  const std::shared_ptr<Producer<U>> trigger_;
};

template <class T>
template <class U>
Observable<T> Observable<T>::takeUntil(const Observable<U>& trigger) const
{
  return Observable(std::make_shared<TakeUntilProducer<Element, ElementOf<U>>>(producer_, trigger.producer()));
}
