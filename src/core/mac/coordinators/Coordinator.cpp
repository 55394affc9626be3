#include "core/mac/coordinators/Coordinator.h"

#include "platform/foundation/MainThread.h"

void Coordinator::start() { assertMainThread(); }
