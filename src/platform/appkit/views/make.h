#pragma once

#include <memory>
#include <utility>

// Constructs an object of the kit and then runs its didMake(), where the steps that
// need a shared_ptr to the object itself (delegates, targets, weak captures) belong.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args)
{
  auto object = std::make_shared<T>(std::forward<Args>(args)...);
  object->didMake();
  return object;
}
