#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

#include <optional>

// Compares each value with the last value that passed, not with the last one seen.
template <class E, class C>
class DistinctUntilChangedSink final : public Sink<E, E> {
public:
  DistinctUntilChangedSink(std::shared_ptr<Observer<E>> downstream, C isEqual)
      : Sink<E, E>(std::move(downstream)), isEqual_(std::move(isEqual))
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed() || (last_ && isEqual_(*last_, value)))
      return;
    last_ = value;
    this->forward(value);
  }

private:
  C isEqual_;
  std::optional<E> last_;
};

template <class T>
template <class C>
Observable<T> Observable<T>::distinctUntilChanged(C isEqual) const
{
  return Observable(makeOperator<Element, Element, DistinctUntilChangedSink<Element, C>>(producer_, std::move(isEqual)));
}

template <class T>
Observable<T> Observable<T>::distinctUntilChanged() const
{
  return distinctUntilChanged(std::equal_to<Element>());
}
