#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

#include <optional>

// Delivers a value once it has stood for the interval without a newer one.
template <class E>
class DebounceSink final : public Sink<E, E>, public std::enable_shared_from_this<DebounceSink<E>> {
public:
  DebounceSink(std::shared_ptr<Observer<E>> downstream, double interval)
      : Sink<E, E>(std::move(downstream)), interval_(interval)
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed())
      return;
    pending_ = value;
    timer_.cancel();
    timer_ = MainScheduler::main().schedule(interval_, [self = this->shared_from_this()] { self->deliverPending(); });
  }

  void onCompleted() override
  {
    if (this->isDisposed())
      return;
    timer_.cancel();
    deliverPending();
    Sink<E, E>::onCompleted();
  }

private:
  void deliverPending()
  {
    if (!pending_)
      return;
    E value = std::move(*pending_);
    pending_.reset();
    this->forward(value);
  }

  void cancelPending() override
  {
    timer_.cancel();
    pending_.reset();
  }

  const double interval_;
  Cancellable timer_;
  std::optional<E> pending_;
};

template <class T>
Observable<T> Observable<T>::debounce(double interval) const
{
  return Observable(makeOperator<Element, Element, DebounceSink<Element>>(producer_, interval));
}
