#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/weak.h"

#include <memory>

class NSButton;
class NSColor;
class NSImage;
class NSShadow;

// The drop shadow the popup screens give their views.
std::shared_ptr<NSShadow> popupShadow(std::shared_ptr<NSColor> color, NSSize offset, CGFloat blurRadius);

// The image of the button that opened a popup: tinted while the popup is open, given
// back in the untinted colour once it closes.
class SourceButtonTint {
public:
  // Remembers the pair and shows the image in the colour (the plain image without one).
  // Nothing without a button or an image.
  void tint(const std::shared_ptr<NSButton>& button, const std::shared_ptr<NSImage>& image,
            const std::shared_ptr<NSColor>& color);
  // Shows the remembered image in the colour, the unselected-button colour without
  // one, and forgets the pair. Nothing when either has gone.
  void untint(const std::shared_ptr<NSColor>& color);

private:
  weak<NSButton> button_;
  weak<NSImage> image_;
};
