#include "core/mac/ui/images/ImageViewHiddenRule.h"

#include "platform/appkit/controls/NSImageView.h"

void installImageViewHiddenRule()
{
  NSImageView::setHiddenHook([](NSImageView& view, bool hidden) { view.setAccessibilityElement(!hidden); });
}
