#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observer.h"

#include <memory>

// What an Observable wraps: subscribing makes the per-subscription state of every
// operator in the chain, so each subscriber has its own.
template <class E>
class Producer {
public:
  virtual ~Producer() = default;
  virtual Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) = 0;
};
