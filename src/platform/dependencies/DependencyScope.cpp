#include "platform/dependencies/DependencyScope.h"

#include <utility>

DependencyScope::DependencyScope(DependencyValues values) : previous_(DependencyValues::current())
{
  DependencyValues::setCurrent(std::move(values));
}

DependencyScope::~DependencyScope() { DependencyValues::setCurrent(std::move(previous_)); }
