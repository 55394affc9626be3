#pragma once

#include "platform/update/Updater.h"

#include <memory>

class NSObject;
class UpdaterDelegate;

// Owns the updater; made started, it begins the automatic checks at once.
class UpdaterController {
public:
  UpdaterController(bool startingUpdater, std::weak_ptr<UpdaterDelegate> updaterDelegate);

  Updater& updater() { return updater_; }
  void startUpdater();
  // The menu command: a user-initiated check. The sender is not looked at.
  void checkForUpdates(const NSObject* sender);

private:
  Updater updater_;
  bool started_ = false;
};
