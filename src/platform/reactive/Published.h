#pragma once

#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/SubjectCore.h"

// A published property. Each assignment, equal values included, first fires the
// owner's objectWillChange, then reaches the subscribers while the property still
// holds the old value, and only then is stored. A new subscriber gets the current
// value at once. Its subscriptions end quietly when the property goes.
template <class T>
class Published {
public:
  explicit Published(T value = T()) : core_(std::make_shared<SubjectCore<T>>(std::move(value))) {}
  Published(ObservableObject* owner, T value) : Published(std::move(value)) { owner_ = owner; }
  ~Published() { core_->clear(); }
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  Published& operator=(const T& value)
  {
    set(value);
    return *this;
  }

  // A subscriber may release the property's owner during the send (a "done"
  // handler that closes its window): the value is copied and the core held first,
  // and nothing of the owner is touched once the send has begun.
  void set(const T& value)
  {
    T next = value;
    const auto core = core_;
    if (owner_)
      owner_->objectWillChange().send();
    core->sendThenStore(std::move(next));
  }

  const T& value() const { return core_->value(); }
  operator const T&() const { return core_->value(); }

  // The `$property` stream.
  Observable<T> publisher() const { return Observable<T>(core_); }

private:
  std::shared_ptr<SubjectCore<T>> core_;
  ObservableObject* owner_ = nullptr;
};
