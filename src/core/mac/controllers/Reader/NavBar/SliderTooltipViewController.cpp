#include "core/mac/controllers/Reader/NavBar/SliderTooltipViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/views/ArrowView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/make.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat textPadding = 10;
constexpr CGFloat inset = 4;
constexpr CGFloat lineHeight = 17;
constexpr CGFloat startWidth = 100;

} // namespace

SliderTooltipViewController::SliderTooltipViewController(const NSCoder& coder)
    : NSViewController(coder), paragraphCenterStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

SliderTooltipViewController::~SliderTooltipViewController() = default;

// The label sits in the middle of the panel; the panel's frame, which the popover
// takes as its size, follows the label's width.
void SliderTooltipViewController::loadView()
{
  auto root = make<ArrowView>(NSRect{0, 0, startWidth + 2 * inset, lineHeight + 2 * inset});
  auto text = NSTextField::labelWithString("");
  text->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(text);
  auto width = text->widthAnchor().constraintEqualToConstant(startWidth);
  auto height = text->heightAnchor().constraintEqualToConstant(lineHeight);
  NSLayoutConstraint::activate({
      text->leadingAnchor().constraintEqualTo(root->leadingAnchor(), inset),
      text->topAnchor().constraintEqualTo(root->topAnchor(), inset),
      height,
      width,
  });
  setView(root);
  mainView_ = root;
  label_ = text;
  labelWidthConstraint_ = width;
  labelHeightConstraint_ = height;
}

void SliderTooltipViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  paragraphCenterStyle_->setAlignment(NSTextAlignment::center);
  mainView_->setColorArrow(true);
  label()->setFont(NSFont::systemFont(13));
  label()->setAlignment(NSTextAlignment::center);
  mainView_->setArrowColor(paletteDarkItemBorder());
  mainView_->setBackgroundColor(paletteDarkItemBorder());
  label()->setBackgroundColor(paletteDarkItemBorder());
  label()->setTextColor(paletteBrighterText());
}

CGFloat SliderTooltipViewController::showText(const std::string& text, CGFloat)
{
  const NSAttributedString value(text, {
                                           {NSAttributedString::Key::paragraphStyle,
                                            std::shared_ptr<NSParagraphStyle>(paragraphCenterStyle_)},
                                           {NSAttributedString::Key::font, NSFont::systemFont(13)},
                                           {NSAttributedString::Key::foregroundColor, paletteBrightText()},
                                       });
  label()->setAttributedStringValue(value);
  const auto size = value.size();
  const auto fitting = size.width + textPadding;
  const auto width = fitting > maximumWidth ? maximumWidth : fitting;
  labelWidthConstraint()->setConstant(width);
  // A line taller than the label would not be drawn at all.
  const auto line = std::max(lineHeight, std::ceil(size.height));
  labelHeightConstraint_.get()->setConstant(line);
  mainView_->setFrameSize({width + 2 * inset, line + 2 * inset});
  return width;
}

void SliderTooltipViewController::showBubble(Popovers& bubble, NSRect anchor)
{
  if (const auto source = bubble.sourceView.get(); bubble.popover() && source) {
    bubble.popover()->show(anchor, source, bubble.preferredEdge());
    return;
  }
  bubble.show(anchor);
}

void SliderTooltipViewController::hideBubble(Popovers* bubble)
{
  if (bubble && bubble->popover())
    bubble->popover()->close();
}

std::shared_ptr<NSTrackingArea> SliderTooltipViewController::trackPointer(NSView& slider)
{
  NSTrackingAreaOptions options;
  options.rawValue = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::mouseMoved |
                     NSTrackingAreaOptions::activeAlways | NSTrackingAreaOptions::inVisibleRect;
  auto area = std::make_shared<NSTrackingArea>(slider.bounds(), options,
                                               std::static_pointer_cast<NSResponder>(slider.shared_from_this()),
                                               NSTrackingArea::UserInfo{});
  slider.addTrackingArea(area);
  return area;
}
