#pragma once

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

#include <memory>

// A controller made from the "Common" storyboard, its view loaded.
template <class Controller>
std::shared_ptr<Controller> loaded()
{
  auto storyboard = make<NSStoryboard>("Common");
  auto controller = instantiateControllerOrFail<Controller>(*storyboard);
  controller->loadViewIfNeeded();
  return controller;
}
