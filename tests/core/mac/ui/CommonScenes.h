#pragma once

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/make.h"

#include <memory>

// A controller made from its storyboard, "Common" unless named, its view loaded.
template <class Controller>
std::shared_ptr<Controller> loaded(const char* storyboardName = "Common")
{
  auto storyboard = make<NSStoryboard>(storyboardName);
  auto controller = instantiateControllerOrFail<Controller>(*storyboard);
  controller->loadViewIfNeeded();
  return controller;
}
