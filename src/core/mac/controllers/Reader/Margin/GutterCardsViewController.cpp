#include "core/mac/controllers/Reader/Margin/GutterCardsViewController.h"

#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/views/NSView.h"

std::shared_ptr<HighlightItem> GutterCardsViewController::highlightItem() { return nullptr; }

CGFloat GutterCardsViewController::resizeToWidth(CGFloat) { return 0; }

std::shared_ptr<NSView> GutterCardsViewController::focusView() { return view(); }
