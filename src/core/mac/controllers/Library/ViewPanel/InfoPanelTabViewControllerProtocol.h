#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// A tab of the book information panel that can tell how high its content is, so the
// panel can size its scrolling document.
class InfoPanelTabViewControllerProtocol {
public:
  virtual ~InfoPanelTabViewControllerProtocol() = default;
  // In points.
  virtual CGFloat contentHeight() const = 0;
};
