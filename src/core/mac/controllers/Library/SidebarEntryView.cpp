#include "core/mac/controllers/Library/SidebarEntryView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/ButtonPlumbing.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

SidebarEntryView::SidebarEntryView(CGFloat width, std::string title, std::shared_ptr<NSImage> icon, CGFloat iconSize,
                                   long maxLines, bool selected, std::function<void()> action)
    : NSView(NSRect{0, 0, width, bodyHeight}), title_(std::move(title)), icon_(std::move(icon)), iconSize_(iconSize),
      maxLines_(maxLines), selected_(selected), action_(std::move(action))
{
}

void SidebarEntryView::didMake()
{
  NSView::didMake();
  assertMainThread("SidebarEntryView.body");
  ringHolder_ = make<NSView>(bounds());
  ringHolder_->setWantsLayer(true);
  addSubview(ringHolder_);
  button_ = make<PlainButton>(bounds(), ButtonPlumbing::onMainThread("SidebarEntryView.action", action_));
  button_->setAccessibilityLabel(title_);
  ringHolder_->addSubview(button_);
  body_ = make<BasicView>(NSRect{});
  body_->setCornerRadius(4);
  button_->addSubview(body_);
  if (icon_) {
    iconView_ = make<NSImageView>(NSRect{0, 0, iconSize_, iconSize_});
    iconView_->setImageScaling(NSImageScaling::scaleProportionallyDown);
    iconView_->setAccessibilityElement(false);
    body_->addSubview(iconView_);
  }
  label_ = NSTextField::wrappingLabelWithString(title_);
  // A title, not text to select: Tab goes to the entry, not into its words.
  label_->setSelectable(false);
  label_->setFont(NSFont::systemFont(14));
  label_->setMaximumNumberOfLines(maxLines_);
  label_->setLineBreakMode(maxLines_ > 0 ? NSLineBreakMode::byTruncatingTail : NSLineBreakMode::byWordWrapping);
  body_->addSubview(label_);
  bridge_ = keyboardFocusAndAction(*ringHolder_, ButtonPlumbing::whileAlive(*this, &SidebarEntryView::setButtonFocused),
                                   ButtonPlumbing::onMainThread("SidebarEntryView.onKeyPress", action_));
  ButtonPlumbing::animateRing(*this, fade_, [this] { updateRing(); });
  ButtonPlumbing::forwardHover(*this, &SidebarEntryView::onHover);
  tint();
  layOut();
}

void SidebarEntryView::setFrame(NSRect frame)
{
  const bool resized = frame.size != this->frame().size;
  NSView::setFrame(frame);
  if (body_ && resized)
    layOut();
}

// The icons take their tints afresh in each appearance.
void SidebarEntryView::viewDidChangeEffectiveAppearance()
{
  tint();
  updateLook();
  updateRing();
}

void SidebarEntryView::tint()
{
  if (!icon_)
    return;
  tintedImage_ = tinted(icon_, paletteBrightText());
  hoveredTintedImage_ = tinted(icon_, paletteAllOnes());
}

void SidebarEntryView::onHover(bool hovering)
{
  assertMainThread("SidebarEntryView.onHover");
  if (ButtonPlumbing::change(hovered_, hovering))
    updateLook();
}

void SidebarEntryView::setButtonFocused(bool focused) { ButtonPlumbing::setFocused(*this, isButtonFocused_, focused); }

// [3] body: [27] [icon] title [3]; the body is 32 high whatever the title needs.
void SidebarEntryView::layOut()
{
  const NSRect all = bounds();
  ringHolder_->setFrame(all);
  button_->setFrame({{0, 0}, all.size});
  const CGFloat bodyWidth = std::max<CGFloat>(0, all.width() - 2 * sideSpace);
  body_->setFrame({sideSpace, (all.height() - bodyHeight) / 2, bodyWidth, bodyHeight});
  CGFloat x = leadingSpace;
  if (iconView_) {
    iconView_->setFrame({x, (bodyHeight - iconSize_) / 2, iconSize_, iconSize_});
    x += iconSize_ + spacing;
  } else {
    x += spacing;
  }
  const CGFloat textWidth = std::max<CGFloat>(0, bodyWidth - x - sideSpace);
  label_->setPreferredMaxLayoutWidth(textWidth);
  const NSSize text = label_->fittingSize();
  const CGFloat height = std::min(std::ceil(text.height), bodyHeight);
  label_->setFrame({x, (bodyHeight - height) / 2, textWidth, height});
  updateLook();
  updateRing();
}

void SidebarEntryView::updateLook()
{
  const bool lit = hovered_ || selected_;
  body_->setBackgroundColor(lit ? paletteBrandSecondary() : NSColor::clear());
  label_->setTextColor(hovered_ ? paletteAllOnes() : paletteBrighterText());
  if (iconView_)
    iconView_->setImage(hovered_ ? hoveredTintedImage_ : tintedImage_);
}

CGFloat SidebarEntryView::ringWidth() const { return FocusRing::lineWidth * fade_; }

void SidebarEntryView::updateRing()
{
  if (!ringHolder_)
    return;
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    auto layer = ringHolder_->layer();
    layer->setBorderWidth(FocusRing::lineWidth * fade_);
    layer->setBorderColor(FocusRing::color(fade_));
  });
}
