#pragma once

#include <any>
#include <memory>
#include <string>

class UpdaterController;

// The application's software-update controller: made empty at start, given the
// edition's update location by setup(_:), then answers the menu's update check.
class SoftwareUpdateWrangler {
public:
  SoftwareUpdateWrangler();
  ~SoftwareUpdateWrangler();

  void setup(const std::string& url);
  // The user-initiated check of the menu.
  void doUpdateCheck(const std::any& sender);
  // None until setup(_:).
  UpdaterController* updaterController() const { return updaterController_.get(); }

private:
  std::unique_ptr<UpdaterController> updaterController_;
};
