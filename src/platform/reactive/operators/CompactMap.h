#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

template <class In, class Out, class F>
class CompactMapSink final : public Sink<In, Out> {
public:
  CompactMapSink(std::shared_ptr<Observer<Out>> downstream, F transform)
      : Sink<In, Out>(std::move(downstream)), transform_(std::move(transform))
  {
  }

  void onNext(const In& value) override
  {
    if (this->isDisposed())
      return;
    if (auto result = callHandler(transform_, value))
      this->forward(*result);
  }

private:
  F transform_;
};

template <class T>
template <class F>
auto Observable<T>::compactMap(F transform) const
{
  using R = typename HandlerResult<F, Element>::value_type;
  return Observable<R>(makeOperator<Element, R, CompactMapSink<Element, R, F>>(producer_, std::move(transform)));
}

template <class T>
auto Observable<T>::compactMap() const
{
  return compactMap([](const Element& value) { return value; });
}
