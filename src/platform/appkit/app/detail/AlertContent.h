#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSAttributedString;
class NSImage;

namespace detail {

// The alert panel's content: icon and texts at the places the layout gave them; the
// buttons are its subviews.
class AlertContent : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSImage> icon;
  NSRect iconRect;
  std::shared_ptr<NSAttributedString> message;
  NSRect messageRect;
  std::shared_ptr<NSAttributedString> informative;
  NSRect informativeRect;
};

} // namespace detail
