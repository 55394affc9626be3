#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <string>

class AboutViewModel;
class WindowController;

// The About window's coordinator. An early form: it keeps what the window will show
// and counts its showings until the About window is built.
class AboutCoordinator : public Coordinator {
public:
  AboutCoordinator(std::shared_ptr<AboutViewModel> aboutViewModel,
                   const std::shared_ptr<WindowController>& windowController, std::string appName, std::string brand,
                   std::string lexivaneVersion, std::string signInLogoAbout);

  void start() override;

  const std::shared_ptr<AboutViewModel> aboutViewModel;
  std::weak_ptr<WindowController> windowController;
  const std::string appName;
  const std::string brand;
  const std::string lexivaneVersion;
  const std::string signInLogoAbout;
  int startCount() const { return startCount_; }

private:
  int startCount_ = 0;
};
