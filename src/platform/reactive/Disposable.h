#pragma once

#include "platform/reactive/Subscription.h"

#include <memory>

class DisposeBag;

// Handle of one subscription; copies share it. Dropping the handle does not end the
// subscription (it lives as long as its source); dispose() or a DisposeBag does.
class Disposable {
public:
  Disposable() = default;
  explicit Disposable(std::shared_ptr<Subscription> subscription);

  void dispose() const;
  void disposed(DisposeBag& bag) const;

  // Operators hold their upstream weakly, so that only sources own chains.
  std::weak_ptr<Subscription> weak() const { return subscription_; }

private:
  std::shared_ptr<Subscription> subscription_;
};
