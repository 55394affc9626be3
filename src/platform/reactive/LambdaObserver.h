#pragma once

#include "platform/reactive/Observer.h"
#include "platform/reactive/SinkBase.h"

#include <functional>

// The end of a chain: calls the subscriber's handlers until it is disposed or ended.
template <class E>
class LambdaObserver : public Observer<E>, public SinkBase {
public:
  LambdaObserver(std::function<void(const E&)> onNext, std::function<void(std::exception_ptr)> onError,
                 std::function<void()> onCompleted)
      : onNext_(std::move(onNext)), onError_(std::move(onError)), onCompleted_(std::move(onCompleted))
  {
  }

  void onNext(const E& value) override
  {
    if (!isDisposed())
      onNext_(value);
  }

  void onError(std::exception_ptr error) override
  {
    if (isDisposed())
      return;
    dispose();
    if (onError_)
      onError_(error);
  }

  void onCompleted() override
  {
    if (isDisposed())
      return;
    dispose();
    if (onCompleted_)
      onCompleted_();
  }

private:
  const std::function<void(const E&)> onNext_;
  const std::function<void(std::exception_ptr)> onError_;
  const std::function<void()> onCompleted_;
};
