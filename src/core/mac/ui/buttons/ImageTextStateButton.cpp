#include "core/mac/ui/buttons/ImageTextStateButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

ImageTextStateButton::ImageTextStateButton(NSRect frame) : BasicButton(frame) { setDefaults(); }

ImageTextStateButton::ImageTextStateButton(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

void ImageTextStateButton::setDefaults()
{
  onColor_ = NSColor::controlAccentColor();
  textColor_ = paletteAllOnes();
  selectedTextColor_ = paletteHex000000();
  buttonColor_ = paletteDefaultBackground();
}

void ImageTextStateButton::setup(const std::string& title, std::shared_ptr<NSColor> textColor,
                                 std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> buttonColor,
                                 std::shared_ptr<NSColor> onColor, NSSize size, std::shared_ptr<NSImage> selectedImage,
                                 std::shared_ptr<NSImage> unselectedImage)
{
  assertMainThread("ImageTextStateButton.setup");
  setWantsLayer(true);
  setFrameSize(size);
  setBordered(true);
  setTitle(title);
  setFont(std::move(font));
  buttonColor_ = std::move(buttonColor);
  onColor_ = std::move(onColor);
  setImage(nullptr);
  selectedImage_ = std::move(selectedImage);
  unselectedImage_ = std::move(unselectedImage);
  textColor_ = std::move(textColor);
  setNeedsDisplay(true);
}

void ImageTextStateButton::draw(NSRect)
{
  assertMainThread("ImageTextStateButton.draw");
  updateLayer();
  const std::string text = title();
  if (!selectedImage_ || !unselectedImage_ || text.empty())
    return;
  const bool on = state() == NSControlStateValue::on;
  const NSRect b = bounds();
  // The tile without the ring: passing "off" draws no ring.
  drawStateTile(b, false, onColor_, on ? onColor_ : buttonColor_);
  const auto& shown = on ? selectedImage_ : unselectedImage_;
  const NSAttributedString::Attributes attributes{{NSAttributedString::Key::font, font() ? font() : systemFont18()},
                                                  {NSAttributedString::Key::foregroundColor,
                                                   on ? selectedTextColor_ : textColor_}};
  const NSSize textSize = NSStringDrawing::size(text, attributes);
  const NSSize imageSize = shown->size();
  const CGFloat group = textSize.width + imageSize.width + 12;
  const CGFloat imageX = b.midX() - group / 2, imageY = b.midY() - imageSize.height / 2;
  NSStringDrawing::draw(text,
                        NSRect{imageX + imageSize.width + 12, b.midY() - textSize.height / 2, textSize.width,
                               textSize.height},
                        attributes);
  shown->draw(NSRect{imageX, imageY, imageSize.width, imageSize.height});
}
