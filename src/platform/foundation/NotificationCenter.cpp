#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <vector>

namespace {

struct Registration {
  std::uint64_t id;
  const void* owner;
  std::optional<std::string> name;
  const void* object;
  NotificationCenter::Block block;
  bool removed = false;

  bool matches(std::string_view postedName, const void* identity) const
  {
    return !removed && (!name || *name == postedName) && (!object || object == identity);
  }
};

} // namespace

struct NotificationCenter::Impl {
  std::vector<std::shared_ptr<Registration>> registrations;
  std::uint64_t nextId = 1;

  std::uint64_t add(const void* owner, std::optional<std::string> name, const void* object, Block block)
  {
    const auto id = nextId++;
    registrations.push_back(std::make_shared<Registration>(
        Registration{id, owner, std::move(name), object, std::move(block)}));
    return id;
  }

  template <class Predicate>
  void removeWhere(Predicate predicate)
  {
    std::erase_if(registrations, [&](const auto& registration) {
      if (!predicate(*registration))
        return false;
      // A post in progress holds its own list; the flag keeps it from calling this one.
      registration->removed = true;
      return true;
    });
  }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
  static auto& center =
      TestHooks::clearedBeforeEachTest(*new NotificationCenter, [](NotificationCenter& c) { c.removeAllObservers(); });
  return center;
}

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::post(const std::string& name, const NotificationObject& object,
                              Notification::UserInfo userInfo)
{
  assertMainThread("NotificationCenter::post");
  const Notification notification{name, object.value(), object.identity(), std::move(userInfo)};
  const auto snapshot = impl_->registrations;
  for (const auto& registration : snapshot)
    if (registration->matches(notification.name, notification.objectIdentity))
      registration->block(notification);
}

bool NotificationCenter::hasObservers(std::string_view name, const void* objectIdentity) const
{
  return std::any_of(impl_->registrations.begin(), impl_->registrations.end(),
                     [&](const auto& registration) { return registration->matches(name, objectIdentity); });
}

NotificationCenter::Token NotificationCenter::addObserver(std::optional<std::string> name,
                                                          const NotificationObject& object, Block block)
{
  assertMainThread("NotificationCenter::addObserver");
  return Token{impl_->add(nullptr, std::move(name), object.identity(), std::move(block))};
}

void NotificationCenter::removeObserver(Token token)
{
  assertMainThread("NotificationCenter::removeObserver");
  impl_->removeWhere([&](const Registration& registration) { return registration.id == token.id; });
}

void NotificationCenter::addObserver(const void* observer, Block handler, std::optional<std::string> name,
                                     const NotificationObject& object)
{
  assertMainThread("NotificationCenter::addObserver");
  impl_->add(observer, std::move(name), object.identity(), std::move(handler));
}

void NotificationCenter::removeObserver(const void* observer)
{
  assertMainThread("NotificationCenter::removeObserver");
  if (!observer)
    return;
  impl_->removeWhere([&](const Registration& registration) { return registration.owner == observer; });
}

void NotificationCenter::removeAllObservers()
{
  impl_->removeWhere([](const Registration&) { return true; });
}
