#include "core/mac/ui/popups/InfoViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/ArrowView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"

#include <algorithm>

namespace {

constexpr CGFloat margin = 10;
constexpr CGFloat imageSide = 34;

} // namespace

InfoViewController::InfoViewController(const NSCoder& coder) : NSViewController(coder) {}

InfoViewController::~InfoViewController() = default;

void InfoViewController::loadView()
{
  auto root = make<ArrowView>(NSRect{0, 0, margin + labelWidth + margin, 2 * margin + 17});
  auto image = make<NSImageView>(NSRect{});
  auto text = NSTextField::wrappingLabelWithString("");
  text->setSelectable(false);
  text->textFieldCell()->setWraps(true);
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(image), std::shared_ptr<NSView>(text)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  auto leading = text->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin);
  auto width = text->widthAnchor().constraintEqualToConstant(labelWidth);
  auto height = text->heightAnchor().constraintEqualToConstant(17);
  NSLayoutConstraint::activate({
      image->leadingAnchor().constraintEqualTo(root->leadingAnchor(), margin),
      image->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      image->widthAnchor().constraintEqualToConstant(imageSide),
      image->heightAnchor().constraintEqualToConstant(imageSide),
      text->topAnchor().constraintEqualTo(root->topAnchor(), margin),
      leading,
      width,
      height,
  });
  setView(root);
  mainView_ = root;
  imageView_ = image;
  label_ = text;
  labelWidthConstraint_ = width;
  labelHeightConstraint_ = height;
  labelLeadingConstraint_ = leading;
}

void InfoViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  mainView_->setArrowColor(paletteDarkItemBorder());
  mainView_->setBackgroundColor(paletteDarkItemBorder());
  label()->setBackgroundColor(paletteDarkItemBorder());
}

void InfoViewController::setPopupStyle(bool isPopup)
{
  isPopup_ = isPopup;
  mainView_->setColorArrow(isPopup);
  if (isPopup)
    return;
  mainView_->setCornerRadius(4);
  view()->setShadow(popupShadow(paletteDropShadow(), {0, -4}, 4));
}

void InfoViewController::setText(const NSAttributedString& text, const std::shared_ptr<NSImage>& image)
{
  auto field = label();
  field->setAttributedStringValue(text);
  labelWidthConstraint()->setConstant(labelWidth);
  labelHeightConstraint()->setConstant(height(field->attributedStringValue(), labelWidthConstraint()->constant(), 0));
  auto picture = imageView();
  if (image) {
    labelLeadingConstraint()->setConstant(54);
    picture->setHidden(false);
    picture->setImage(image);
  } else {
    labelLeadingConstraint()->setConstant(10);
    picture->setHidden(true);
  }
  // The panel takes the size of what it shows.
  const CGFloat textHeight = labelHeightConstraint()->constant();
  view()->setFrameSize({labelLeadingConstraint()->constant() + labelWidth + margin,
                        std::max(textHeight, image ? imageSide : 0) + 2 * margin});
}
