#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>

class AppCoordinator;

// The single-sign-on progress screen shown while a sign-in link is processed. An early
// form: a titled, empty screen of the "Auth" storyboard.
class SSOLoginViewController : public NSViewController {
public:
  using NSViewController::NSViewController;

  std::weak_ptr<AppCoordinator> appCoordinator;

protected:
  void loadView() override;
};
