#pragma once

#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/detail/PopoverLayout.h"

namespace detail {

class WindowOutline;

// The window of a shown popover: frameless and see-through, a tool window of the
// window it points into. Its content view is a clear container as large as the
// window, holding the popover's content at the bubble's body. The frame view
// (the content view's superview) paints the bubble and arrow in the window's
// background colour and clips every subview to that shape, so a view laid behind
// the content in the frame view colours bubble and arrow alike. A thin outline is
// drawn over everything.
class PopoverWindow : public NSPanel {
public:
  PopoverWindow();
  ~PopoverWindow() override;

  // A popover takes the keyboard when its content asks for it.
  bool canBecomeKeyWindow() const override { return true; }

  // Puts the content view into the container (once) and lays the window out.
  void setContent(const std::shared_ptr<NSView>& content);
  void apply(const PopoverLayout::Result& layout);
  const PopoverLayout::Result& layout() const { return layout_; }

private:
  std::weak_ptr<NSView> content_;
  PopoverLayout::Result layout_;
  WindowOutline* outline_ = nullptr; // a child of the host, above the frame view
};

} // namespace detail
