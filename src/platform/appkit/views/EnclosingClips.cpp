#include "platform/appkit/views/EnclosingClips.h"

#include "platform/appkit/views/NSView.h"

#include <algorithm>
#include <any>
#include <string>

namespace {

std::vector<const NSView*> clipsAround(const NSView& view)
{
  std::vector<const NSView*> clips;
  for (const NSView* ancestor = view.superview().get(); ancestor; ancestor = ancestor->superview().get())
    if (ancestor->isClipView())
      clips.push_back(ancestor);
  return clips;
}

} // namespace

EnclosingClips::~EnclosingClips() { stop(); }

NSView* EnclosingClips::nearest(const NSView& view)
{
  for (NSView* ancestor = view.superview().get(); ancestor; ancestor = ancestor->superview().get())
    if (ancestor->isClipView())
      return ancestor;
  return nullptr;
}

std::optional<NSRect> EnclosingClips::area(const NSView& view, CGFloat margin)
{
  const auto clips = clipsAround(view);
  if (clips.empty())
    return std::nullopt;
  // Out of a window (a page taken down) nothing shows.
  if (!view.window())
    return NSRect{};
  CGFloat minX = 0, minY = 0, maxX = 0, maxY = 0, smallest = 0;
  bool first = true;
  for (const NSView* clip : clips) {
    const NSRect shown = view.convertFrom(clip->bounds(), clip);
    minX = first ? shown.minX() : std::max(minX, shown.minX());
    minY = first ? shown.minY() : std::max(minY, shown.minY());
    maxX = first ? shown.maxX() : std::min(maxX, shown.maxX());
    maxY = first ? shown.maxY() : std::min(maxY, shown.maxY());
    smallest = first ? shown.height() : std::min(smallest, shown.height());
    first = false;
  }
  const CGFloat grow = smallest * margin;
  if (maxX <= minX || maxY + grow <= minY - grow)
    return NSRect{minX, minY, 0, 0};
  return NSRect{minX, minY - grow, maxX - minX, maxY - minY + 2 * grow};
}

bool EnclosingClips::watch(const NSView& view, std::function<void()> changed)
{
  auto clips = clipsAround(view);
  if (clips == watched_)
    return false;
  stop();
  watched_ = std::move(clips);
  for (const NSView* clip : watched_)
    tokens_.push_back(NotificationCenter::defaultCenter().addObserver(
        std::string(NSView::boundsDidChangeNotification), NotificationObject(std::any(), dynamic_cast<const void*>(clip)),
        [changed](const Notification&) { changed(); }));
  return true;
}

void EnclosingClips::stop()
{
  for (const auto& token : tokens_)
    NotificationCenter::defaultCenter().removeObserver(token);
  tokens_.clear();
  watched_.clear();
}
