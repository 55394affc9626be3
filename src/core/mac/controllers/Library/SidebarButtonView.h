#pragma once

#include "core/mac/controllers/Library/SidebarButtons.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <functional>
#include <memory>

class NSImage;

// The declarative view of one action button at the foot of the library sidebar: its
// icon and title from the catalogue, lit under the pointer (it has no selected look), a
// ring while it holds the keyboard focus; a click, Return or Space calls the action with
// its own case. It starts unfocused with two empty images; the view it makes tints them.
class SidebarButtonView : public DeclarativeView {
public:
  SidebarButtonView(bool hovered, SidebarButtons button, std::function<void(SidebarButtons)> action,
                    CGFloat iconSize);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;
  // The width of the entry it makes.
  CGFloat width = 220;

  // The environment's, as last read.
  ColorScheme colorScheme = ColorScheme::light;
  bool isButtonFocused = false;
  bool hovered;
  std::shared_ptr<NSImage> tintedImage;
  std::shared_ptr<NSImage> hoveredTintedImage;
  const ScaledMetric iconSize;
  const SidebarButtons button;
  const std::function<void(SidebarButtons)> action;
};
