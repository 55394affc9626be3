#include "platform/appkit/graphics/NSAppearance.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/detail/AppearanceOverride.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <map>

namespace {

std::shared_ptr<NSAppearance>& currentOverride()
{
  static std::shared_ptr<NSAppearance> storage;
  static auto& value = TestHooks::clearedBeforeEachTest(storage);
  return value;
}

} // namespace

std::shared_ptr<NSAppearance> detail::currentAppearanceOverride() { return currentOverride(); }

std::shared_ptr<NSAppearance> NSAppearance::named(const Name& name)
{
  static std::map<std::string, std::shared_ptr<NSAppearance>> appearances;
  if (!(name == Name::aqua || name == Name::darkAqua || name == Name::vibrantLight || name == Name::vibrantDark))
    return nullptr;
  auto& slot = appearances[name.rawValue];
  if (!slot)
    slot = std::make_shared<NSAppearance>(name);
  return slot;
}

bool NSAppearance::isDark() const { return name_ == Name::darkAqua || name_ == Name::vibrantDark; }

std::optional<NSAppearance::Name> NSAppearance::bestMatch(const std::vector<Name>& names) const
{
  for (const auto& candidate : names)
    if (candidate == name_)
      return candidate;
  for (const auto& candidate : names) {
    auto known = named(candidate);
    if (known && known->isDark() == isDark())
      return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<NSAppearance> NSAppearance::current()
{
  assertMainThread("NSAppearance::current");
  if (auto value = currentOverride())
    return value;
  return ApplicationAppearance::effectiveAppearance();
}

void NSAppearance::setCurrent(std::shared_ptr<NSAppearance> appearance)
{
  assertMainThread("NSAppearance::setCurrent");
  currentOverride() = std::move(appearance);
}

void NSAppearance::performAsCurrentDrawingAppearance(const std::function<void()>& block) const
{
  assertMainThread("NSAppearance.performAsCurrentDrawingAppearance");
  struct Restore {
    std::shared_ptr<NSAppearance> previous = currentOverride();
    ~Restore() { currentOverride() = std::move(previous); }
  } restore;
  currentOverride() = named(name_);
  block();
}
