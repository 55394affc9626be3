#include "core/mac/ui/text/UnderlinedTextFieldCell.h"

#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/text/NSLayoutManager.h"
#include "platform/appkit/text/NSTextContainer.h"
#include "platform/appkit/text/NSTextStorage.h"

#include <algorithm>

namespace {

constexpr CGFloat barHeight = 3;

void fillBar(CGFloat y, CGFloat width)
{
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation({2, y, width, barHeight},
                           context ? context->compositingOperation() : NSCompositingOperation::copy);
}

} // namespace

NSRect UnderlinedTextFieldCell::titleRect(NSRect forBounds) const
{
  return inTitleRect_ ? forBounds : NSTextFieldCell::titleRect(forBounds);
}

void UnderlinedTextFieldCell::drawInterior(NSRect withFrame, NSView& in)
{
  const NSRect title = titleRect(withFrame);
  inTitleRect_ = true;
  NSTextFieldCell::drawInterior(title, in);
  inTitleRect_ = false;
  if (!underlineColor_)
    return;
  underlineColor_->setFill();
  drawUnderline(attributedStringValue(), systemFont14(), withFrame);
}

void UnderlinedTextFieldCell::drawUnderline(const NSAttributedString& text, const std::shared_ptr<NSFont>& font,
                                            NSRect in)
{
  NSTextStorage storage(text);
  auto container = std::make_shared<NSTextContainer>(NSSize{in.width(), 3.4028234663852886e38});
  auto layout = std::make_shared<NSLayoutManager>();
  layout->addTextContainer(container);
  storage.addLayoutManager(layout);
  storage.addAttribute(NSAttributedString::Key::font, font, {0, storage.length()});
  container->setLineFragmentPadding(0);
  layout->ensureLayout(*container);

  const std::size_t glyphs = layout->numberOfGlyphs();
  if (glyphs == 0)
    return;
  const CGFloat usedWidth = layout->usedRect(*container).width();
  const CGFloat lineHeight = layout->boundingRect({0, 1}, *container).height();
  CGFloat y = 1 + lineHeight;
  int line = 1;
  CGFloat width = 0;
  for (std::size_t i = 0; i < glyphs; ++i) {
    const CGFloat top = layout->lineFragmentRect(i).minY();
    const CGFloat glyphWidth = layout->boundingRect({i, 1}, *container).width();
    if (line == 1 && top > 0) {
      fillBar(y, std::min(width, usedWidth));
      y += lineHeight;
      line = 2;
      width = glyphWidth;
    } else if (line == 2 && top > lineHeight) {
      width += glyphWidth;
      break;
    } else {
      width += glyphWidth;
    }
  }
  if (width > 0)
    fillBar(y, std::min(width, usedWidth));
}
