#include "core/mac/ui/popups/BannerView.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/SharedStatics.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/make.h"

#include <algorithm>
#include <cmath>

namespace {

const std::shared_ptr<NSColor>& bannerWhite()
{
  static const auto color = fromHex("#FFFFFF");
  return color;
}

// The picture stretched to fill the view with its aspect ratio kept, centred, and
// cut at the view's edges.
class FillingPicture : public NSView {
public:
  explicit FillingPicture(std::shared_ptr<NSImage> image) : image_(std::move(image)) {}

  void draw(NSRect) override
  {
    if (!image_ || image_->size().width <= 0 || image_->size().height <= 0)
      return;
    const NSRect bounds = this->bounds();
    const NSSize size = image_->size();
    const CGFloat scale = std::max(bounds.size.width / size.width, bounds.size.height / size.height);
    const NSSize drawn{size.width * scale, size.height * scale};
    auto context = NSGraphicsContext::current();
    context->saveGraphicsState();
    NSBezierPath::bezierPathWithRect(bounds).addClip();
    image_->draw(NSRect{bounds.midX() - drawn.width / 2, bounds.midY() - drawn.height / 2, drawn.width, drawn.height});
    context->restoreGraphicsState();
  }

private:
  std::shared_ptr<NSImage> image_;
};

std::shared_ptr<NSTextField> whiteText(const std::string& text, CGFloat size)
{
  auto field = NSTextField::wrappingLabelWithString("");
  field->setSelectable(false);
  field->setAttributedStringValue(NSAttributedString(
      text, {{NSAttributedString::Key::font, systemFontStatic(size)},
             {NSAttributedString::Key::foregroundColor, bannerWhite()}}));
  return field;
}

} // namespace

BannerView::BannerView(std::string header, std::optional<std::string> descriptionString,
                       std::shared_ptr<NSImage> backgroundImage, std::string buttonLabel, std::function<void()> action)
    : NSView(NSRect{0, 0, 800, stackHeight + 2 * (innerPadding + outerPadding)}), header_(std::move(header)),
      descriptionString_(std::move(descriptionString)), backgroundImage_(std::move(backgroundImage)),
      buttonLabel_(std::move(buttonLabel)), action_(std::move(action))
{
}

void BannerView::didMake()
{
  NSView::didMake();
  picture_ = make<FillingPicture>(backgroundImage_);
  Declarative::accessibilityHidden(*picture_);
  addSubview(picture_);
  headerText_ = whiteText(header_, 20);
  addSubview(headerText_);
  if (descriptionString_) {
    descriptionText_ = whiteText(*descriptionString_, 14);
    addSubview(descriptionText_);
  }
  button_ = make<BorderedButton>(buttonLabel_, buttonWidth, buttonHeight, paletteThemeColor6A(), paletteAllOnes(),
                                 action_);
  addSubview(button_);
  layOut();
}

NSSize BannerView::intrinsicContentSize() const
{
  return {NSViewNoIntrinsicMetric, stackHeight + 2 * (innerPadding + outerPadding)};
}

void BannerView::resizeSubviews(NSSize)
{
  layOut();
}

void BannerView::layOut()
{
  if (!picture_)
    return;
  const NSRect clip = bounds().insetBy(outerPadding, outerPadding);
  picture_->setFrame(clip);
  const NSRect stack{clip.minX() + innerPadding, clip.minY() + innerPadding,
                     std::max<CGFloat>(0, clip.size.width - 2 * innerPadding), stackHeight};
  // From the bottom up: the button, then the texts; the spacer takes what is left.
  CGFloat y = stack.minY();
  button_->setFrame({stack.minX(), y, buttonWidth, buttonHeight});
  y += buttonHeight + spacing;
  for (const auto& field : {descriptionText_, headerText_}) {
    if (!field)
      continue;
    const CGFloat h = std::ceil(height(field->attributedStringValue(), stack.size.width, 0));
    field->setFrame({stack.minX(), y, stack.size.width, h});
    y += h + spacing;
  }
}
