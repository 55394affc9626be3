#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <optional>
#include <vector>

class NSView;

// The clip views around a list that makes only the elements that show. Each of them
// clips it: a list in a scroll view that is itself inside a scrolled page shows only
// what the page shows.
class EnclosingClips {
public:
  EnclosingClips() = default;
  ~EnclosingClips();
  EnclosingClips(const EnclosingClips&) = delete;
  EnclosingClips& operator=(const EnclosingClips&) = delete;

  // The nearest clip view around the view; none outside a scroll view.
  static NSView* nearest(const NSView& view);
  // The part of the view's bounds that every enclosing clip view shows, in the view's
  // coordinates, with `margin` times the smallest clip view's height above and below;
  // empty when the clip views show none of it or the view is in no window, none without
  // a clip view.
  static std::optional<NSRect> area(const NSView& view, CGFloat margin);

  // Runs `changed` whenever the bounds of any enclosing clip view change (a scroll);
  // after the view moved, again with the clip views it has then. True when those
  // differ from the ones watched before.
  bool watch(const NSView& view, std::function<void()> changed);

private:
  void stop();

  std::vector<const NSView*> watched_;
  std::vector<NotificationCenter::Token> tokens_;
};
