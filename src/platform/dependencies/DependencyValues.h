#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/foundation/TestHooks.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

// A set of overridden clients over the registry's values for the active context.
// Copies are cheap (the overrides are shared until one copy changes them), so scopes
// and dependency fields hold them by value. Reads and the registry's cache are safe
// from any thread; a single DependencyValues object is not meant to be shared while
// being changed.
class DependencyValues {
public:
  using Stored = std::shared_ptr<const void>;

  DependencyValues();

  // The override for C when this set has one, else the context's value.
  template <class C>
  const C& get() const
  {
    return *static_cast<const C*>(resolve(typeid(C), &makeContextValue<C>).get());
  }

  template <class C>
  void set(C value)
  {
    store(typeid(C), std::make_shared<const C>(std::move(value)));
  }

  template <class C>
  bool overrides() const
  {
    return find(typeid(C)) != nullptr;
  }

  // The override scope active on this thread (empty outside any scope).
  static DependencyValues current();
  static void setCurrent(DependencyValues values);

  // The value for C as a shared pointer: read-time overrides (this set) win, then
  // `captured`, then the context's value.
  template <class C>
  Stored resolveOver(const DependencyValues& captured) const
  {
    if (Stored value = find(typeid(C)))
      return value;
    return captured.resolve(typeid(C), &makeContextValue<C>);
  }

  // Drops every cached context value; the test main's per-test reset runs this.
  static void resetCachesForTesting();

private:
  using Factory = Stored (*)(RunContext);
  using Map = std::unordered_map<std::type_index, Stored>;

  template <class C>
  static Stored makeContextValue(RunContext context)
  {
    switch (context) {
    case RunContext::test:
      return std::make_shared<const C>(DependencyKey<C>::testValue());
    case RunContext::preview:
      return std::make_shared<const C>(DependencyKey<C>::previewValue());
    case RunContext::live:
      break;
    }
    return std::make_shared<const C>(DependencyKey<C>::liveValue());
  }

  Stored find(std::type_index key) const;
  Stored resolve(std::type_index key, Factory make) const;
  void store(std::type_index key, Stored value);
  static Stored contextValue(std::type_index key, Factory make);

  std::shared_ptr<const Map> overrides_;
};
