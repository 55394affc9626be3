#include "core/mac/ui/buttons/ImageAndTextButton.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr unsigned bottomTextOptions =
    NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;

} // namespace

void ImageAndTextButton::setContent(std::shared_ptr<NSImage> topImage, std::optional<std::string> bottomText,
                                    const NSAttributedString::Attributes& bottomAttributes)
{
  assertMainThread("ImageAndTextButton.setContent");
  topImage_ = std::move(topImage);
  bottomText_ = std::move(bottomText);
  bottomAttributes_ = bottomAttributes;
  setNeedsDisplay(true);
}

void ImageAndTextButton::draw(NSRect)
{
  assertMainThread("ImageAndTextButton.draw");
  updateLayer();
  const NSRect b = bounds();
  if (topImage_) {
    const NSSize size = topImage_->size();
    topImage_->draw(NSRect{b.midX() - size.width / 2, 43 - size.height / 2, size.width, size.height});
  }
  if (bottomText_)
    NSStringDrawing::draw(*bottomText_, NSRect{8, 79, b.width() - 16, b.height() - 87}, bottomTextOptions,
                          bottomAttributes_);
}

void IndentedButton::draw(NSRect)
{
  assertMainThread("IndentedButton.draw");
  const NSAttributedString title = attributedTitle();
  if (title.string().empty())
    return;
  updateLayer();
  const CGFloat indent = offset + (isBordered() ? 7 : 0);
  const auto attributes = title.attributes(0);
  const CGFloat th = NSStringDrawing::size(title.string(), attributes).height;
  const NSRect b = bounds();
  NSStringDrawing::draw(title.string(), NSRect{indent, b.midY() - th / 2, b.width() - 2 * indent, th},
                        bottomTextOptions, attributes);
}
