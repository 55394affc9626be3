#pragma once

#include "platform/dependencies/DependencyScope.h"

#include <utility>

// Runs `operation` inside a new override scope: the active scope as changed by
// `override(DependencyValues&)`. Returns what `operation` returns. Dependency fields
// created inside keep the scope; tasks spawned inside carry it into their steps.
template <class F, class G>
decltype(auto) withDependencies(F&& override, G&& operation)
{
  DependencyValues values = DependencyValues::current();
  std::forward<F>(override)(values);
  DependencyScope scope(std::move(values));
  return std::forward<G>(operation)();
}
