#include "core/mac/ui/buttons/DimmableButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

DimmableButton::DimmableButton(NSRect frame)
    : BasicButton(frame), enabledTextColor_(paletteAllOnes()), disabledTextColor_(paletteBrightText())
{
}

DimmableButton::DimmableButton(const NSCoder& coder)
    : BasicButton(coder), enabledTextColor_(paletteAllOnes()), disabledTextColor_(paletteBrightText())
{
}

void DimmableButton::setup(const std::string& title, std::shared_ptr<NSColor> enabledTextColor,
                           std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> disabledTextColor)
{
  assertMainThread("DimmableButton.setup");
  setTitle(title);
  enabledTextColor_ = std::move(enabledTextColor);
  setFont(std::move(font));
  disabledTextColor_ = std::move(disabledTextColor);
  setToolTip(title);
  setNeedsDisplay(true);
}

void DimmableButton::setEnabled(bool enabled)
{
  BasicButton::setEnabled(enabled);
  setNeedsDisplay(true);
}

void DimmableButton::draw(NSRect)
{
  assertMainThread("DimmableButton.draw");
  // A layer (given by the focus border) shows the background as it resolves now.
  updateLayer();
  const auto color = isEnabled() ? enabledTextColor_ : disabledTextColor_;
  const auto font = this->font() ? this->font() : systemFont13();
  NSStringDrawing::draw(title(), bounds(),
                        NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics |
                            NSStringDrawingTruncatesLastVisibleLine,
                        {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, color}});
}
