#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class NSImageView;

// The launch screen: an image on its own, until the sign-in screen or the library
// replaces it. Once on screen it makes the main window a centred 400 x 300.
class LaunchViewController : public NSViewController {
public:
  explicit LaunchViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidAppear() override;

  // Required: the window manager puts the launch image here.
  std::shared_ptr<NSImageView> imageView() const { return imageView_.get(); }

private:
  weak<NSImageView> imageView_;
};
