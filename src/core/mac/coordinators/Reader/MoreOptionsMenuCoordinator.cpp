#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"

MoreOptionsMenuCoordinator::MoreOptionsMenuCoordinator() = default;
