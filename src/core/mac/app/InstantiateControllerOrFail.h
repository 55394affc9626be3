#pragma once

#include "platform/appkit/app/NSStoryboard.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace detail {

// A type's plain name, without namespaces or enclosing classes ("LaunchViewController").
std::string plainTypeName(const std::type_info& type);
// The storyboard's controller for the identifier, or none. Main thread.
std::shared_ptr<NSObject> instantiateController(NSStoryboard& storyboard, const std::string& identifier);
// The fatal alert naming the identifier; the process ends.
[[noreturn]] void controllerNotInstantiated(const std::string& identifier);

} // namespace detail

// The one way the system makes a view controller from a storyboard. Every scene's
// identifier is its controller's class name, so the caller names only the type: the
// scene "LaunchViewController" for T = LaunchViewController. A storyboard without
// that scene, or whose scene builds another class, is a build the application cannot
// run with: the fatal alert "Couldn't instantiate view controller with identifier
// ..." names the type and the process ends. Main thread.
template <class T>
std::shared_ptr<T> instantiateControllerOrFail(NSStoryboard& storyboard)
{
  const std::string identifier = detail::plainTypeName(typeid(T));
  if (auto controller = std::dynamic_pointer_cast<T>(detail::instantiateController(storyboard, identifier)))
    return controller;
  detail::controllerNotInstantiated(identifier);
}
