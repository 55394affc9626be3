#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

// Passes the first values, then completes and leaves the source.
template <class E>
class TakeSink final : public Sink<E, E> {
public:
  TakeSink(std::shared_ptr<Observer<E>> downstream, std::size_t count)
      : Sink<E, E>(std::move(downstream)), remaining_(count)
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed() || remaining_ == 0)
      return;
    --remaining_;
    this->forward(value);
    if (remaining_ == 0)
      this->onCompleted();
  }

private:
  std::size_t remaining_;
};

template <class E>
class TakeProducer final : public Producer<E> {
public:
  TakeProducer(std::shared_ptr<Producer<E>> upstream, std::size_t count)
      : upstream_(std::move(upstream)), count_(count)
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    auto sink = std::make_shared<TakeSink<E>>(observer, count_);
    if (count_ == 0)
      sink->onCompleted();
    else if (upstream_)
      sink->attach(upstream_->subscribe(sink));
    return Disposable(sink);
  }

private:
  const std::shared_ptr<Producer<E>> upstream_;
  const std::size_t count_;
};

template <class T>
Observable<T> Observable<T>::take(std::size_t count) const
{
  return Observable(std::make_shared<TakeProducer<Element>>(producer_, count));
}
