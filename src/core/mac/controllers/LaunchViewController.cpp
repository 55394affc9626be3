#include "core/mac/controllers/LaunchViewController.h"

#include "core/mac/controllers/WindowAndTabManager/SetWindowSizeCentered.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

namespace {

const CGFloat launchWidth = 400;
const CGFloat launchHeight = 300;

} // namespace

void LaunchViewController::loadView()
{
  auto root = make<NSView>(NSRect{0, 0, launchWidth, launchHeight});
  auto image = make<NSImageView>(NSRect{0, 0, launchWidth, launchHeight});
  image->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  image->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  image->setImage(NSImage::imageNamed("AppIcon"));
  root->addSubview(image);
  setView(root);
  imageView_ = image;
}

void LaunchViewController::viewDidAppear()
{
  assertMainThread("LaunchViewController.viewDidAppear");
  NSViewController::viewDidAppear();
  setWindowSizeCentered(launchWidth, launchHeight);
}
