#pragma once

#include "core/mac/coordinators/Coordinator.h"

// The reader's more-options menu. An early form: made without arguments, it starts
// nothing until the menu is built.
class MoreOptionsMenuCoordinator : public Coordinator {
public:
  MoreOptionsMenuCoordinator();
};
