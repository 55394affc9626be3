#include "core/mac/ui/views/ArrowView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/ArrowColorBackgroundView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

ArrowView::ArrowView(NSRect frame) : BasicView(frame), arrowColor_(paletteAllOnes()) {}

ArrowView::ArrowView(const NSCoder& coder) : BasicView(coder), arrowColor_(paletteAllOnes()) {}

void ArrowView::viewDidMoveToWindow()
{
  if (colorArrow_)
    if (auto window = this->window())
      if (auto content = window->contentView())
        if (auto frameView = content->superview()) {
          auto background = make<ArrowColorBackgroundView>(frameView->bounds());
          background->setBgColor(arrowColor_);
          background->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
          frameView->addSubview(background, NSWindowOrderingMode::below, nullptr);
        }
  BasicView::viewDidMoveToWindow();
}
