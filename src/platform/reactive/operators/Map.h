#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

template <class In, class Out, class F>
class MapSink final : public Sink<In, Out> {
public:
  MapSink(std::shared_ptr<Observer<Out>> downstream, F transform)
      : Sink<In, Out>(std::move(downstream)), transform_(std::move(transform))
  {
  }

  void onNext(const In& value) override
  {
    if (this->isDisposed())
      return;
    if constexpr (std::is_same_v<Out, Unit> && std::is_void_v<HandlerResult<F, In>>) {
      callHandler(transform_, value);
      this->forward(Unit{});
    } else {
      this->forward(callHandler(transform_, value));
    }
  }

private:
  F transform_;
};

template <class T>
template <class F>
auto Observable<T>::map(F transform) const
{
  using R = HandlerResult<F, Element>;
  using Out = ElementOf<R>;
  return Observable<R>(makeOperator<Element, Out, MapSink<Element, Out, F>>(producer_, std::move(transform)));
}
