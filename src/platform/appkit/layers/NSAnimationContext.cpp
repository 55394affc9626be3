#include "platform/appkit/layers/NSAnimationContext.h"

#include "platform/appkit/layers/detail/PropertyAnimation.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<NSAnimationContext>>& groups()
{
  static auto& stack = TestHooks::clearedBeforeEachTest(*new std::vector<std::unique_ptr<NSAnimationContext>>);
  return stack;
}
} // namespace

void NSAnimationContext::runAnimationGroup(const std::function<void(NSAnimationContext&)>& changes,
                                           std::function<void()> completionHandler)
{
  beginGrouping();
  current().setCompletionHandler(std::move(completionHandler));
  changes(current());
  endGrouping();
}

void NSAnimationContext::beginGrouping()
{
  assertMainThread("NSAnimationContext::beginGrouping");
  auto group = std::make_unique<NSAnimationContext>();
  if (!groups().empty())
    group->duration_ = groups().back()->duration_;
  groups().push_back(std::move(group));
}

void NSAnimationContext::endGrouping()
{
  assertMainThread("NSAnimationContext::endGrouping");
  if (groups().empty())
    return;
  auto group = std::move(groups().back());
  groups().pop_back();
  if (group->completionHandler_)
    MainScheduler::main().schedule(group->duration_, std::move(group->completionHandler_));
}

NSAnimationContext& NSAnimationContext::current()
{
  static NSAnimationContext implicit;
  return groups().empty() ? implicit : *groups().back();
}

bool detail::insideAnimationGroup() { return !groups().empty(); }
