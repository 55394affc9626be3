#include "platform/appkit/graphics/ApplicationAppearance.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <map>

namespace {

struct State {
  std::shared_ptr<NSAppearance> appearance;
  bool systemDark = false;
  std::map<int, std::function<void()>> observers;
  int nextId = 1;
};

State& state()
{
  // Observers belong to their owners; only the settings start fresh.
  static auto& value = TestHooks::clearedBeforeEachTest(*new State, [](State& s) {
    s.appearance.reset();
    s.systemDark = false;
  });
  return value;
}

template <typename Change> void changeAndNotify(Change change)
{
  auto before = ApplicationAppearance::effectiveAppearance();
  change();
  if (ApplicationAppearance::effectiveAppearance() == before)
    return;
  // Copy the ids first: an observer may add or remove observers.
  std::vector<int> ids;
  for (const auto& [id, observer] : state().observers)
    ids.push_back(id);
  for (int id : ids) {
    auto found = state().observers.find(id);
    if (found != state().observers.end()) {
      auto observer = found->second;
      observer();
    }
  }
}

} // namespace

ApplicationAppearance::Observation& ApplicationAppearance::Observation::operator=(Observation&& other) noexcept
{
  if (this != &other) {
    invalidate();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void ApplicationAppearance::Observation::invalidate()
{
  if (id_ != 0)
    state().observers.erase(id_);
  id_ = 0;
}

std::shared_ptr<NSAppearance> ApplicationAppearance::appearance() { return state().appearance; }

void ApplicationAppearance::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  assertMainThread("NSApp.appearance");
  changeAndNotify([&] { state().appearance = std::move(appearance); });
}

bool ApplicationAppearance::systemIsDark() { return state().systemDark; }

void ApplicationAppearance::setSystemIsDark(bool dark)
{
  assertMainThread("system appearance");
  changeAndNotify([&] { state().systemDark = dark; });
}

std::shared_ptr<NSAppearance> ApplicationAppearance::effectiveAppearance()
{
  bool dark = state().appearance ? state().appearance->isDark() : state().systemDark;
  return NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua);
}

ApplicationAppearance::Observation ApplicationAppearance::observeEffectiveAppearance(std::function<void()> changed)
{
  assertMainThread("observe effectiveAppearance");
  int id = state().nextId++;
  state().observers.emplace(id, std::move(changed));
  return Observation(id);
}
