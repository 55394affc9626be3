#include "platform/appkit/views/NSScreen.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

namespace {

struct Known {
  PlatformScreen value;
  std::shared_ptr<NSScreen> screen;
};

std::vector<Known>& known()
{
  static auto* list = new std::vector<Known>;
  return *list;
}

} // namespace

std::vector<std::shared_ptr<NSScreen>> NSScreen::screens()
{
  assertMainThread("NSScreen.screens");
  const auto current = NSPlatformSettings::shared().screens();
  std::vector<Known> next;
  std::vector<std::shared_ptr<NSScreen>> result;
  for (const auto& value : current) {
    // A display that did not change keeps its object.
    std::shared_ptr<NSScreen> screen;
    for (auto& old : known())
      if (old.screen && old.value == value) {
        screen = std::move(old.screen);
        break;
      }
    if (!screen)
      screen = std::make_shared<NSScreen>(value.frame, value.visibleFrame, value.backingScaleFactor);
    next.push_back({value, screen});
    result.push_back(screen);
  }
  known() = std::move(next);
  return result;
}

std::shared_ptr<NSScreen> NSScreen::main()
{
  if (NSWindow* key = NSWindow::keyWindow())
    if (auto screen = key->screen())
      return screen;
  auto all = screens();
  return all.empty() ? nullptr : all.front();
}

std::shared_ptr<NSScreen> NSScreen::holding(NSRect rect)
{
  std::shared_ptr<NSScreen> best;
  CGFloat bestArea = 0;
  for (auto& screen : screens()) {
    const NSRect overlap = screen->frame().intersection(rect);
    const CGFloat area = overlap.width() * overlap.height();
    if (area > bestArea) {
      best = screen;
      bestArea = area;
    }
  }
  // An empty rectangle (a window not sized yet) belongs to the screen holding its origin.
  if (!best && rect.isEmpty())
    for (auto& screen : screens())
      if (screen->frame().contains(rect.origin))
        return screen;
  return best;
}
