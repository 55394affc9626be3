#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

template <class E, class F>
class FilterSink final : public Sink<E, E> {
public:
  FilterSink(std::shared_ptr<Observer<E>> downstream, F isIncluded)
      : Sink<E, E>(std::move(downstream)), isIncluded_(std::move(isIncluded))
  {
  }

  void onNext(const E& value) override
  {
    if (!this->isDisposed() && callHandler(isIncluded_, value))
      this->forward(value);
  }

private:
  F isIncluded_;
};

template <class T>
template <class F>
Observable<T> Observable<T>::filter(F isIncluded) const
{
  return Observable(makeOperator<Element, Element, FilterSink<Element, F>>(producer_, std::move(isIncluded)));
}
