#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

// Posts each event to the main scheduler: it arrives one turn later, in FIFO order
// with other posted work.
template <class E>
class ReceiveOnMainSink final : public Sink<E, E>, public std::enable_shared_from_this<ReceiveOnMainSink<E>> {
public:
  ReceiveOnMainSink(std::shared_ptr<Observer<E>> downstream, Unit) : Sink<E, E>(std::move(downstream)) {}

  void onNext(const E& value) override
  {
    if (!this->isDisposed())
      MainScheduler::main().post([self = this->shared_from_this(), value] { self->forward(value); });
  }

  void onError(std::exception_ptr error) override
  {
    if (!this->isDisposed())
      MainScheduler::main().post([self = this->shared_from_this(), error] { self->Sink<E, E>::onError(error); });
  }

  void onCompleted() override
  {
    if (!this->isDisposed())
      MainScheduler::main().post([self = this->shared_from_this()] { self->Sink<E, E>::onCompleted(); });
  }
};

template <class T>
Observable<T> Observable<T>::receiveOnMain() const
{
  return Observable(makeOperator<Element, Element, ReceiveOnMainSink<Element>>(producer_, Unit{}));
}
