#pragma once

#include "platform/reactive/Producer.h"
#include "platform/reactive/SubscriberList.h"

#include <optional>

// The shared state of the subjects and relays. With a current value it replays it
// to each new subscriber; the subscriber is registered first, so a send made from
// inside the replay reaches it too.
template <class E>
class SubjectCore final : public SubscriberList, public Producer<E> {
public:
  SubjectCore() = default;
  explicit SubjectCore(E value) : value_(std::move(value)) {}

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    auto entry = add(observer);
    if (!entry)
      return Disposable();
    if (value_) {
      // A copy: a send from inside the handler replaces the stored value.
      E current = *value_;
      if (entry->active)
        observer->onNext(current);
    }
    return Disposable(entry);
  }

  void storeThenSend(const E& value)
  {
    if (hasEnded())
      return;
    if (value_ && &value == &*value_) {
      E copy = value;
      return storeThenSend(copy);
    }
    *value_ = value;
    send(value);
  }

  // The caller holds this core and owns `value`: the property may be gone by the
  // time the send returns.
  void sendThenStore(E&& value)
  {
    if (hasEnded())
      return;
    send(value);
    *value_ = std::move(value);
  }

  void sendOnly(const E& value)
  {
    if (!hasEnded())
      send(value);
  }

  const E& value() const { return *value_; }

private:
  std::optional<E> value_;
};
