#pragma once

// The offer to move the application into the system's applications folder. Linux
// installs applications through its package manager, so there is nothing to move:
// the offer asks nothing and answers false.
class MoveToApplications {
public:
  // Whether the application moved (and is about to quit).
  bool offerToMove();
};
