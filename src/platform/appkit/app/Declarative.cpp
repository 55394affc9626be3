#include "platform/appkit/app/Declarative.h"

#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/UUID.h"

#include <unordered_map>

namespace {

class HoverWatcher : public NSResponder {
public:
  explicit HoverWatcher(std::function<void(bool)> action) : action_(std::move(action)) {}
  void mouseEntered(const NSEvent&) override { action_(true); }
  void mouseExited(const NSEvent&) override { action_(false); }

private:
  std::function<void(bool)> action_;
};

// The view keeps its tracking areas, and this area keeps the watcher it reports to.
class HoverArea : public NSTrackingArea {
public:
  explicit HoverArea(const std::shared_ptr<HoverWatcher>& watcher)
      : NSTrackingArea({}, {NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways |
                            NSTrackingAreaOptions::inVisibleRect},
                       watcher),
        watcher_(watcher)
  {
  }

private:
  std::shared_ptr<HoverWatcher> watcher_;
};

std::unordered_map<UUID, std::weak_ptr<NSView>>& identities()
{
  static auto& table = TestHooks::clearedBeforeEachTest(*new std::unordered_map<UUID, std::weak_ptr<NSView>>);
  return table;
}

} // namespace

namespace Declarative {

void onHover(NSView& view, std::function<void(bool hovering)> action)
{
  auto watcher = std::make_shared<HoverWatcher>(std::move(action));
  view.addTrackingArea(std::make_shared<HoverArea>(watcher));
}

void help(NSView& view, std::string text) { view.setToolTip(std::move(text)); }

void accessibilityHidden(NSView& view)
{
  view.setAccessibilityElement(false);
  for (const auto& subview : view.subviews())
    accessibilityHidden(*subview);
}

void animateEaseInOut(const std::shared_ptr<NSView>& view, const std::string& key, CGFloat to, double duration)
{
  if (!view->animations().count(key))
    view->animations()[key] = std::make_shared<CABasicAnimation>(key);
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(duration);
    context.setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::easeInEaseOut));
    view->animator().setValue(key, to);
  });
}

void id(const std::shared_ptr<NSView>& view, const UUID& identity)
{
  auto& table = identities();
  // Every evaluation tags new views: forget the ones that went before the table grows.
  if (table.size() > 64)
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
  table[identity] = view;
}

std::shared_ptr<NSView> viewWithID(const UUID& identity)
{
  const auto found = identities().find(identity);
  return found == identities().end() ? nullptr : found->second.lock();
}

} // namespace Declarative
