#include "platform/dependencies/DependencyScope.h"

#include "platform/foundation/Task.h"

#include <mutex>
#include <utility>

namespace {

// Tasks started inside a scope keep it across their suspensions. Registered with the
// first scope: before any scope exists there is nothing to carry.
void carryScopesIntoTasks()
{
  static std::once_flag registered;
  std::call_once(registered, [] {
    TaskLocals::registerPropagator(
        [] { return std::static_pointer_cast<void>(std::make_shared<DependencyValues>(DependencyValues::current())); },
        [](TaskLocals::Snapshot snapshot) {
          auto previous = std::make_shared<DependencyValues>(DependencyValues::current());
          auto* values = static_cast<DependencyValues*>(snapshot.get());
          DependencyValues::setCurrent(values ? *values : DependencyValues());
          return std::static_pointer_cast<void>(previous);
        });
  });
}

} // namespace

DependencyScope::DependencyScope(DependencyValues values) : previous_(DependencyValues::current())
{
  carryScopesIntoTasks();
  DependencyValues::setCurrent(std::move(values));
}

DependencyScope::~DependencyScope() { DependencyValues::setCurrent(std::move(previous_)); }
