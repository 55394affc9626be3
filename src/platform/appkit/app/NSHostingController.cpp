#include "platform/appkit/app/NSHostingController.h"

#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/views/make.h"

NSHostingController::NSHostingController(std::shared_ptr<DeclarativeView> rootView) : rootView_(std::move(rootView)) {}

void NSHostingController::setRootView(std::shared_ptr<DeclarativeView> rootView)
{
  rootView_ = std::move(rootView);
  if (auto host = isViewLoaded() ? std::dynamic_pointer_cast<NSHostingView>(view()) : nullptr)
    host->setRootView(rootView_);
}

void NSHostingController::loadView() { setView(make<NSHostingView>(rootView_)); }
