#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"
#include "platform/reactive/operators/OperatorProducer.h"

#include <optional>

struct ThrottleOptions {
  double interval;
  bool latest;
};

// A value that finds no window open passes at once and opens one. With `latest`,
// the newest value seen inside the window is delivered when it ends and opens the
// next window; without, values inside the window are dropped.
template <class E>
class ThrottleSink final : public Sink<E, E>, public std::enable_shared_from_this<ThrottleSink<E>> {
public:
  ThrottleSink(std::shared_ptr<Observer<E>> downstream, ThrottleOptions options)
      : Sink<E, E>(std::move(downstream)), options_(options)
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed())
      return;
    if (!window_.isPending()) {
      openWindow();
      this->forward(value);
    } else if (options_.latest) {
      held_ = value;
    }
  }

  void onCompleted() override
  {
    if (this->isDisposed())
      return;
    if (held_)
      completionHeld_ = true;
    else
      Sink<E, E>::onCompleted();
  }

private:
  void openWindow()
  {
    window_ = MainScheduler::main().schedule(options_.interval, [self = this->shared_from_this()] { self->windowEnded(); });
  }

  void windowEnded()
  {
    if (this->isDisposed() || !held_)
      return;
    E value = std::move(*held_);
    held_.reset();
    if (completionHeld_) {
      this->forward(value);
      Sink<E, E>::onCompleted();
      return;
    }
    openWindow();
    this->forward(value);
  }

  void cancelPending() override
  {
    window_.cancel();
    held_.reset();
  }

  const ThrottleOptions options_;
  Cancellable window_;
  std::optional<E> held_;
  bool completionHeld_ = false;
};

template <class T>
Observable<T> Observable<T>::throttle(double interval, bool latest) const
{
  return Observable(makeOperator<Element, Element, ThrottleSink<Element>>(producer_, ThrottleOptions{interval, latest}));
}
