#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

template <class E>
class SkipSink final : public Sink<E, E> {
public:
  SkipSink(std::shared_ptr<Observer<E>> downstream, std::size_t count)
      : Sink<E, E>(std::move(downstream)), remaining_(count)
  {
  }

  void onNext(const E& value) override
  {
    if (remaining_ > 0)
      --remaining_;
    else
      this->forward(value);
  }

private:
  std::size_t remaining_;
};

template <class T>
Observable<T> Observable<T>::skip(std::size_t count) const
{
  return Observable(makeOperator<Element, Element, SkipSink<Element>>(producer_, count));
}
