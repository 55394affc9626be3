#include "core/mac/ui/buttons/TOCButton.h"

#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

CGFloat tocRowHeight(const std::string& title, const NSAttributedString::Attributes& titleAttributes,
                     const std::string& pageLabel, const NSAttributedString::Attributes& pageLabelAttributes,
                     CGFloat width)
{
  const auto titleLines = std::trunc(height(NSAttributedString(title, titleAttributes), width, 0) / 18);
  const auto labelLines =
      std::trunc(height(NSAttributedString(pageLabel, pageLabelAttributes), TOCButton::pageLabelWidth, 0) / 18);
  return (std::max(titleLines, labelLines) - 1) * 16 + 40;
}

TOCButton::TOCButton(NSRect frame) : BasicButton(frame) { titleFont_ = systemFont13(); }

TOCButton::TOCButton(const NSCoder& coder) : BasicButton(coder) { titleFont_ = systemFont13(); }

void TOCButton::setContent(const std::string& titleText, const Attributes& titleAttributes,
                           std::shared_ptr<NSFont> titleFont, const std::string& pageLabel,
                           const Attributes& pageLabelAttributes)
{
  assertMainThread("TOCButton.setContent");
  titleText_ = titleText;
  titleAttributes_ = titleAttributes;
  titleFont_ = std::move(titleFont);
  pageLabel_ = pageLabel;
  pageLabelAttributes_ = pageLabelAttributes;
  setNeedsDisplay(true);
}

CGFloat TOCButton::titleHeight() const
{
  return tocRowHeight(titleText_, titleAttributes_, pageLabel_, pageLabelAttributes_,
                      frame().width() - (pageLabelWidth + 4));
}

CGFloat TOCButton::textBlockHeight() const
{
  return std::max(height(NSAttributedString(titleText_, titleAttributes_), frame().width() - (pageLabelWidth + 4), 0),
                  height(NSAttributedString(pageLabel_, pageLabelAttributes_), pageLabelWidth, 0));
}

void TOCButton::draw(NSRect)
{
  assertMainThread("TOCButton.draw");
  updateLayer();
  const NSRect b = bounds();
  const CGFloat h = textBlockHeight();
  const CGFloat y = (b.height() - h) / 2;
  NSStringDrawing::draw(titleText_, NSRect{b.minX(), y, b.width() - (pageLabelWidth + 4), h}, titleAttributes_);
  constexpr unsigned truncating =
      NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;
  NSStringDrawing::draw(pageLabel_, NSRect{b.maxX() - pageLabelWidth, y, pageLabelWidth, h}, truncating,
                        pageLabelAttributes_);
}
