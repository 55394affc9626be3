#include "platform/update/UpdaterController.h"

#include "platform/foundation/MainThread.h"

UpdaterController::UpdaterController(bool startingUpdater, std::weak_ptr<UpdaterDelegate> updaterDelegate)
    : updater_(std::move(updaterDelegate))
{
  if (startingUpdater)
    startUpdater();
}

void UpdaterController::startUpdater()
{
  assertMainThread("UpdaterController::startUpdater");
  if (started_)
    return;
  started_ = true;
  updater_.start();
}

void UpdaterController::checkForUpdates(const NSObject*)
{
  assertMainThread("UpdaterController::checkForUpdates");
  updater_.checkForUpdates();
}
