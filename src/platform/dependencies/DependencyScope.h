#pragma once

#include "platform/dependencies/DependencyValues.h"

// Makes `values` the active override scope of this thread until destruction, then
// puts back the scope that was active before.
class DependencyScope {
public:
  explicit DependencyScope(DependencyValues values);
  ~DependencyScope();

  DependencyScope(const DependencyScope&) = delete;
  DependencyScope& operator=(const DependencyScope&) = delete;

private:
  DependencyValues previous_;
};
