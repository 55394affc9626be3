#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"

#include <memory>

class HighlightItem;
class NSView;

// The base of every card the margin shows beside a button. The margin reaches a card
// only through these three operations; the content is the concrete card's.
class GutterCardsViewController : public NSViewController {
public:
  using NSViewController::NSViewController;

  // The highlight whose note the card shows; none for cards that show no note.
  virtual std::shared_ptr<HighlightItem> highlightItem();
  // Lays the card out for the width and answers the height it then needs.
  virtual CGFloat resizeToWidth(CGFloat width);
  // The view that takes the keyboard focus when the margin opens the card.
  virtual std::shared_ptr<NSView> focusView();
};
