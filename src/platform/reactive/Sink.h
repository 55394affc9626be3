#pragma once

#include "platform/reactive/Observer.h"
#include "platform/reactive/SinkBase.h"

#include <memory>

// An operator's per-subscription state: receives In, passes Out downstream. Terminal
// events end it and go on downstream.
template <class In, class Out>
class Sink : public Observer<In>, public SinkBase {
public:
  explicit Sink(std::shared_ptr<Observer<Out>> downstream) : downstream_(std::move(downstream)) {}

  void onError(std::exception_ptr error) override
  {
    if (isDisposed())
      return;
    dispose();
    downstream_->onError(error);
  }

  void onCompleted() override
  {
    if (isDisposed())
      return;
    dispose();
    downstream_->onCompleted();
  }

protected:
  void forward(const Out& value)
  {
    if (!isDisposed())
      downstream_->onNext(value);
  }

  // Never reset: a handler further down may be running when this sink is disposed.
  const std::shared_ptr<Observer<Out>> downstream_;
};
