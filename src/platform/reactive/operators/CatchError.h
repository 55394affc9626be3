#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

// On the first error, goes on with the fallback stream instead of failing.
template <class E>
class CatchErrorSink final : public Sink<E, E>, public std::enable_shared_from_this<CatchErrorSink<E>> {
public:
  CatchErrorSink(std::shared_ptr<Observer<E>> downstream, std::shared_ptr<Producer<E>> fallback)
      : Sink<E, E>(std::move(downstream)), fallback_(std::move(fallback))
  {
  }

  void onNext(const E& value) override { this->forward(value); }

  void onError(std::exception_ptr error) override
  {
    if (this->isDisposed())
      return;
    if (switched_)
      return Sink<E, E>::onError(error);
    switched_ = true;
    if (fallback_)
      this->attach(fallback_->subscribe(this->shared_from_this()));
  }

private:
  const std::shared_ptr<Producer<E>> fallback_;
  bool switched_ = false;
};

template <class T>
Observable<T> catchError(const Observable<T>& source, const Observable<T>& fallback)
{
  using E = ElementOf<T>;
  return Observable<T>(makeOperator<E, E, CatchErrorSink<E>>(source.producer(), fallback.producer()));
}
