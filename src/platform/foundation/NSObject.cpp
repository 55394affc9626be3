#include "platform/foundation/NSObject.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <vector>

struct NSObject::Actions {
  std::map<std::string, ActionHandler> handlers;
};

namespace {

struct PerformRequest {
  const NSObject* target;
  std::string selector;
  Cancellable item;
  std::uint64_t id;
};

// Pending perform requests, keyed by target identity.
std::vector<PerformRequest>& pendingRequests()
{
  static auto& requests = TestHooks::clearedBeforeEachTest(*new std::vector<PerformRequest>);
  return requests;
}

void forgetRequest(std::uint64_t id)
{
  auto& list = pendingRequests();
  std::erase_if(list, [id](const PerformRequest& r) { return r.id == id; });
}

template <class Match>
void cancelRequests(Match match)
{
  auto& list = pendingRequests();
  // Cancelling releases the captured target, whose destructor may touch the list.
  std::vector<Cancellable> doomed;
  std::erase_if(list, [&](const PerformRequest& r) {
    if (!match(r))
      return false;
    doomed.push_back(r.item);
    return true;
  });
  for (auto& item : doomed)
    item.cancel();
}

std::string demangledName(const std::type_info& type)
{
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

} // namespace

NSObject::NSObject() : actions_(std::make_unique<Actions>()) {}

NSObject::~NSObject() = default;

bool NSObject::isEqual(const NSObject* other) const { return other == this; }

std::size_t NSObject::hash() const { return std::hash<const void*>{}(this); }

std::string NSObject::description() const
{
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return "<" + demangledName(typeid(*this)) + ": " + address + ">";
}

void NSObject::addAction(const std::string& selector, ActionHandler handler)
{
  actions_->handlers[selector] = std::move(handler);
}

void NSObject::removeAction(const std::string& selector) { actions_->handlers.erase(selector); }

bool NSObject::respondsToSelector(const std::string& selector) const
{
  return actions_->handlers.count(selector) > 0;
}

bool NSObject::perform(const std::string& selector, const std::any& with)
{
  assertMainThread("NSObject::perform");
  auto found = actions_->handlers.find(selector);
  if (found == actions_->handlers.end())
    return false;
  // A handler may replace itself while it runs.
  auto handler = found->second;
  handler(with);
  return true;
}

void NSObject::perform(std::shared_ptr<NSObject> target, const std::string& selector, double delay,
                       std::function<void()> work)
{
  assertMainThread("NSObject::perform(afterDelay)");
  if (!target)
    return;
  static std::uint64_t nextId = 0;
  const std::uint64_t id = ++nextId;
  const NSObject* key = target.get();
  auto item = MainScheduler::main().schedule(delay, [id, target, selector, work = std::move(work)] {
    forgetRequest(id);
    if (work)
      work();
    else
      target->perform(selector);
  });
  pendingRequests().push_back(PerformRequest{key, selector, item, id});
}

void NSObject::cancelPreviousPerformRequests(const NSObject* target)
{
  assertMainThread("NSObject::cancelPreviousPerformRequests");
  cancelRequests([target](const PerformRequest& r) { return r.target == target; });
}

void NSObject::cancelPreviousPerformRequests(const NSObject* target, const std::string& selector)
{
  assertMainThread("NSObject::cancelPreviousPerformRequests");
  cancelRequests([&](const PerformRequest& r) { return r.target == target && r.selector == selector; });
}
