#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class BasicBox;
class BasicView;

// The frame both book information panels share: a clear close area over the page and,
// at the trailing edge, the panel's borderless box of the given width and the full
// height, with its content view. The placing constraints are active.
struct PanelFrame {
  std::shared_ptr<BasicView> root;
  std::shared_ptr<BasicView> closeArea;
  std::shared_ptr<BasicBox> box;
  std::shared_ptr<BasicView> boxView;
};

PanelFrame makePanelFrame(CGFloat panelWidth);
