#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

// Adds `view` to `parent` to be placed by constraints, and returns it.
template <class View>
std::shared_ptr<View> placed(const std::shared_ptr<NSView>& parent, std::shared_ptr<View> view)
{
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(view);
  return view;
}
