#pragma once

// The state behind a Disposable: a subject's subscriber entry or an operator's
// per-subscription state.
class Subscription {
public:
  virtual ~Subscription() = default;
  virtual void dispose() = 0;
};
