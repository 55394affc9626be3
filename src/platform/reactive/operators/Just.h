#pragma once

#include "platform/reactive/Observable.h"

#include <optional>

// Emits its value (if any) and completes, at every subscription.
template <class E>
class JustProducer final : public Producer<E> {
public:
  explicit JustProducer(std::optional<E> value) : value_(std::move(value)) {}

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    if (value_)
      observer->onNext(*value_);
    observer->onCompleted();
    return Disposable();
  }

private:
  const std::optional<E> value_;
};

template <class T>
Observable<T> Observable<T>::just(Element value)
{
  return Observable(std::make_shared<JustProducer<Element>>(std::move(value)));
}

template <class T>
Observable<T> Observable<T>::empty()
{
  return Observable(std::make_shared<JustProducer<Element>>(std::nullopt));
}
