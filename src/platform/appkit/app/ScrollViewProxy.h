#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>

class NSScrollView;
class NSView;
class UUID;

// Where in the visible area a view scrolled to ends up (UnitPoint's named points).
enum class ScrollAnchor { top, center, bottom };

// What a declarative scroll reader hands its content: scrolling the reader's scroll
// view so that a view inside it comes into sight. Inside an animation group the
// scroll runs with the group's duration and curve (the clip view's animator); outside
// one it lands at once.
class ScrollViewProxy {
public:
  explicit ScrollViewProxy(const std::shared_ptr<NSScrollView>& scrollView) : scrollView_(scrollView) {}

  // The view that carries the identity (Declarative::id) inside this scroll view's
  // document; false when there is none.
  bool scrollTo(const UUID& id, std::optional<ScrollAnchor> anchor = std::nullopt) const;
  // No anchor: the least scrolling that shows the view (none when it shows already;
  // its top edge when it is taller than the visible area). An anchor puts that point of
  // the view at the same point of the visible area, as far as the document allows.
  bool scrollTo(const NSView& view, std::optional<ScrollAnchor> anchor = std::nullopt) const;

  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.lock(); }

private:
  std::weak_ptr<NSScrollView> scrollView_;
};
