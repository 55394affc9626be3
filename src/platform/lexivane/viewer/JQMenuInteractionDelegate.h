#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// Told by the viewer what happens to the target of a popup menu while the user scrolls.
class JQMenuInteractionDelegate {
public:
  virtual ~JQMenuInteractionDelegate() = default;
  // Scrolling began: hide the menu for now.
  virtual void hideMenuForInteraction() = 0;
  // Scrolling ended with the target in view at this rectangle of the viewer's view.
  virtual void showMenuWithUpdatedTargetRect(NSRect rect) = 0;
  // Scrolling ended with the target out of view.
  virtual void dismissMenu() = 0;
};
