#include "core/mac/app/MoveToApplications.h"

#include "platform/foundation/MainThread.h"

bool MoveToApplications::offerToMove()
{
  assertMainThread();
  return false;
}
