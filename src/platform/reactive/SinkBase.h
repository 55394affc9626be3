#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Subscription.h"

#include <memory>
#include <vector>

// Per-subscription state of an operator or a terminal handler. Disposing it stops
// it at once and disposes what it subscribed to. It holds its upstreams weakly: the
// sources own the chain, the subscriber's Disposable owns only the end of it.
class SinkBase : public Subscription {
public:
  void dispose() override;
  bool isDisposed() const { return disposed_; }

  // Records an upstream subscription; one that arrives after this sink was disposed
  // (a source that completed it while subscribing) is disposed at once.
  void attach(const Disposable& upstream);

protected:
  // Drops what the operator holds (pending timers, held values).
  virtual void cancelPending() {}

private:
  bool disposed_ = false;
  std::vector<std::weak_ptr<Subscription>> upstreams_;
};
