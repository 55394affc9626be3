#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Signal.h"

// Holds a value: stores each accepted value, then delivers it, and hands the current
// value to each new subscriber. `BehaviorRelay<void>` replays its one initial empty
// event. Never fails or completes. Copies share the relay.
template <class T>
class BehaviorRelay : public Observable<T> {
public:
  using Element = ElementOf<T>;

  explicit BehaviorRelay(Element value = Element())
      : BehaviorRelay(std::make_shared<SubjectCore<Element>>(std::move(value)))
  {
  }

  void accept(const Element& value) const { core_->storeThenSend(value); }
  void accept() const
    requires std::is_void_v<T>
  {
    core_->storeThenSend(Unit{});
  }
  const Element& value() const { return core_->value(); }

  Driver<T> asDriver() const { return Driver<T>(*this); }
  Signal<T> asSignal() const { return Signal<T>(*this); }

private:
  explicit BehaviorRelay(std::shared_ptr<SubjectCore<Element>> core) : Observable<T>(core), core_(std::move(core)) {}

  std::shared_ptr<SubjectCore<Element>> core_;
};
