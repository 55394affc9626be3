#include "platform/dependencies/DependencyValues.h"

#include "platform/foundation/Task.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct ContextCache {
  std::mutex mutex;
  std::map<std::pair<RunContext, std::type_index>, DependencyValues::Stored> values;
};

ContextCache& cache()
{
  static auto& instance = TestHooks::clearedBeforeEachTest(
      *new ContextCache, [](ContextCache&) { DependencyValues::resetCachesForTesting(); });
  return instance;
}

thread_local DependencyValues currentScope;

// Tasks carry the scope they were started in across their suspensions. Registered
// before main(), so that a task started before the first scope carries the empty
// scope instead of reading whatever scope the code that resumes it is in.
const bool scopesFollowTasks = [] {
  TaskLocals::registerPropagator(
      [] { return std::static_pointer_cast<void>(std::make_shared<DependencyValues>(currentScope)); },
      [](TaskLocals::Snapshot snapshot) {
        auto previous = std::make_shared<DependencyValues>(currentScope);
        auto* values = static_cast<DependencyValues*>(snapshot.get());
        currentScope = values ? *values : DependencyValues();
        return std::static_pointer_cast<void>(previous);
      });
  return true;
}();

} // namespace

DependencyValues::DependencyValues() : overrides_(std::make_shared<const Map>()) {}

DependencyValues DependencyValues::current() { return currentScope; }

void DependencyValues::setCurrent(DependencyValues values) { currentScope = std::move(values); }

DependencyValues::Stored DependencyValues::find(std::type_index key) const
{
  auto found = overrides_->find(key);
  return found == overrides_->end() ? nullptr : found->second;
}

DependencyValues::Stored DependencyValues::resolve(std::type_index key, Factory make) const
{
  if (Stored value = find(key))
    return value;
  return contextValue(key, make);
}

void DependencyValues::store(std::type_index key, Stored value)
{
  auto changed = std::make_shared<Map>(*overrides_);
  (*changed)[key] = std::move(value);
  overrides_ = std::move(changed);
}

DependencyValues::Stored DependencyValues::contextValue(std::type_index key, Factory make)
{
  const RunContext context = runContext();
  auto& shared = cache();
  {
    std::lock_guard lock(shared.mutex);
    auto found = shared.values.find({context, key});
    if (found != shared.values.end())
      return found->second;
  }
  // Built outside the lock: a live value may read other keys while it is built. When
  // two threads race, the first stored value is the one everybody keeps.
  Stored built = make(context);
  std::lock_guard lock(shared.mutex);
  return shared.values.try_emplace({context, key}, std::move(built)).first->second;
}

void DependencyValues::resetCachesForTesting()
{
  auto& shared = cache();
  std::map<std::pair<RunContext, std::type_index>, Stored> dropped;
  {
    std::lock_guard lock(shared.mutex);
    dropped.swap(shared.values);
  }
}
