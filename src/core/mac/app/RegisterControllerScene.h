#pragma once

// A storyboard scene that builds a controller of its own class, as a storyboard
// instantiates it.
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/make.h"

template <class Controller>
void registerControllerScene(const char* storyboard, const char* identifier)
{
  NSStoryboard::registerScene(storyboard, identifier, [] { return make<Controller>(NSCoder{}); });
}
