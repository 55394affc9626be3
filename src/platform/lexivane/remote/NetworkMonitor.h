#pragma once

#include "platform/reactive/CurrentValueSubject.h"

// The demo service's reachability. The machine's own network is not consulted, so the
// application behaves the same with or without one: online unless offline is simulated
// (developer options, tests, or LEXIVANE_DEMO_OFFLINE=1 in the environment), never
// expensive unless simulated (the same, or LEXIVANE_DEMO_METERED=1).
class NetworkMonitor {
public:
  static NetworkMonitor& shared();

  bool isOnline() const { return online_.value(); }
  bool isExpensive() const { return expensive_; }
  // The current state at once, then each change.
  Observable<bool> onlineStatus() const { return online_; }

  void setSimulatedOffline(bool offline);
  void setSimulatedExpensive(bool expensive) { expensive_ = expensive; }

private:
  NetworkMonitor();

  CurrentValueSubject<bool> online_;
  bool expensive_ = false;
};
