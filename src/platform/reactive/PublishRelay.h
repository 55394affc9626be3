#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Signal.h"

// Delivers each accepted value to the current subscribers; holds no value, never
// fails or completes. Copies share the relay.
template <class T>
class PublishRelay : public Observable<T> {
public:
  using Element = ElementOf<T>;

  PublishRelay() : PublishRelay(std::make_shared<SubjectCore<Element>>()) {}

  void accept(const Element& value) const { core_->sendOnly(value); }
  void accept() const
    requires std::is_void_v<T>
  {
    core_->sendOnly(Unit{});
  }

  Driver<T> asDriver() const { return Driver<T>(*this); }
  Signal<T> asSignal() const { return Signal<T>(*this); }

private:
  explicit PublishRelay(std::shared_ptr<SubjectCore<Element>> core) : Observable<T>(core), core_(std::move(core)) {}

  std::shared_ptr<SubjectCore<Element>> core_;
};
