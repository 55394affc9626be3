#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

#include <deque>

// Each value, and completion, arrives the interval later, in order; an error at once.
template <class E>
class DelaySink final : public Sink<E, E>, public std::enable_shared_from_this<DelaySink<E>> {
public:
  DelaySink(std::shared_ptr<Observer<E>> downstream, double interval)
      : Sink<E, E>(std::move(downstream)), interval_(interval)
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed())
      return;
    later([self = this->shared_from_this(), value] { self->forward(value); });
  }

  void onCompleted() override
  {
    if (this->isDisposed())
      return;
    later([self = this->shared_from_this()] { self->Sink<E, E>::onCompleted(); });
  }

private:
  template <class Work>
  void later(Work work)
  {
    pending_.push_back(MainScheduler::main().schedule(interval_, [this, work = std::move(work)]() mutable {
      pending_.pop_front();
      work();
    }));
  }

  void cancelPending() override
  {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& item : pending)
      item.cancel();
  }

  const double interval_;
  std::deque<Cancellable> pending_;
};

template <class T>
Observable<T> Observable<T>::delay(double interval) const
{
  return Observable(makeOperator<Element, Element, DelaySink<Element>>(producer_, interval));
}
