#include "platform/appkit/layers/detail/PropertyAnimation.h"

#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"

#include <map>

namespace detail {

namespace {

struct Running {
  std::vector<double> from, to;
  PropertyAnimation::Apply apply;
  std::optional<CAMediaTimingFunction> timing;
  double start = 0, duration = 0;
  Cancellable step, end;
};

using Key = std::pair<const void*, std::string>;

std::map<Key, std::shared_ptr<Running>>& running()
{
  static auto& table = TestHooks::clearedBeforeEachTest(*new std::map<Key, std::shared_ptr<Running>>);
  return table;
}

std::vector<double> valuesAt(const Running& r, double now)
{
  const double fraction = r.duration > 0 ? std::min(1.0, (now - r.start) / r.duration) : 1;
  const double progress = r.timing ? r.timing->evaluate(fraction) : fraction;
  std::vector<double> values(r.to.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = r.from[i] + (r.to[i] - r.from[i]) * progress;
  return values;
}

void scheduleStep(const std::weak_ptr<Running>& weakRunning)
{
  auto r = weakRunning.lock();
  if (!r)
    return;
  r->step = MainScheduler::main().schedule(1.0 / 60, [weakRunning] {
    auto r = weakRunning.lock();
    if (!r)
      return;
    const double now = MainScheduler::main().now();
    if (now >= r->start + r->duration)
      return;
    r->apply(valuesAt(*r, now));
    scheduleStep(weakRunning);
  });
}

} // namespace

void PropertyAnimation::start(const void* owner, const std::string& key, std::vector<double> from,
                              std::vector<double> to, Apply apply, std::function<void()> finished)
{
  cancel(owner, key);
  const auto& context = NSAnimationContext::current();
  if (context.duration() <= 0) {
    apply(to);
    if (finished)
      finished();
    return;
  }
  auto r = std::make_shared<Running>();
  r->from = std::move(from);
  r->to = std::move(to);
  r->apply = std::move(apply);
  r->timing = context.timingFunction();
  r->start = MainScheduler::main().now();
  r->duration = context.duration();
  const Key id{owner, key};
  r->end = MainScheduler::main().schedule(r->duration, [id, r, finished = std::move(finished)] {
    r->step.cancel();
    auto found = running().find(id);
    if (found != running().end() && found->second == r)
      running().erase(found);
    r->apply(r->to);
    if (finished)
      finished();
  });
  running()[id] = r;
  scheduleStep(r);
}

void PropertyAnimation::cancel(const void* owner, const std::string& key)
{
  auto found = running().find({owner, key});
  if (found == running().end())
    return;
  auto r = found->second;
  running().erase(found);
  r->step.cancel();
  r->end.cancel();
}

bool PropertyAnimation::isRunning(const void* owner, const std::string& key)
{
  return running().count({owner, key}) > 0;
}

} // namespace detail
