#pragma once

#include "core/mac/controllers/Library/SidebarButtons.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/EnvironmentValues.h"

#include <functional>
#include <memory>

class NSImage;

// The declarative view of one action button at the foot of the library sidebar: its
// stored state and how a new one starts. It starts unfocused with two empty images;
// what it draws and how the state changes later belong to the sidebar.
class SidebarButtonView : public DeclarativeView {
public:
  SidebarButtonView(bool hovered, SidebarButtons button, std::function<void(SidebarButtons)> action,
                    CGFloat iconSize);

  std::shared_ptr<NSView> makeView(HostingContext& context) override;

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
