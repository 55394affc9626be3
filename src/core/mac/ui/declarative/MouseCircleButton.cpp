#include "core/mac/ui/declarative/MouseCircleButton.h"

#include "core/mac/ui/declarative/ButtonPlumbing.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

MouseCircleButton::MouseCircleButton(bool hovered, std::string toolTip, std::function<void()> action,
                                     std::shared_ptr<NSImage> baseImage, std::function<void()> focusMe)
    : NSView(NSRect{0, 0, side, side}), hovered_(hovered), tintedImage_(std::make_shared<NSImage>(NSZeroSize)),
      toolTip_(std::move(toolTip)), action_(std::move(action)), baseImage_(std::move(baseImage)),
      focusMe_(std::move(focusMe))
{
}

void MouseCircleButton::didMake()
{
  NSView::didMake();
  assertMainThread("MouseCircleButton.body");
  // Back to front: the hover disc (this view's layer), the ring, the button.
  setWantsLayer(true);
  layer()->setCornerRadius(side / 2);
  ring_ = std::make_shared<CALayer>();
  layer()->addSublayer(ring_);

  button_ = make<PlainButton>(bounds(), ButtonPlumbing::onMainThread("MouseCircleButton.action", action_));
  Declarative::help(*button_, toolTip_);
  button_->setAccessibilityHelp(toolTip_);
  addSubview(button_);
  iconView_ = make<NSImageView>(
      NSRect{(side - iconSide) / 2, (side - iconSide) / 2, iconSide, iconSide});
  iconView_->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
  iconView_->setImage(tintedImage_);
  iconView_->setAccessibilityElement(false);
  button_->addSubview(iconView_);

  bridge_ = keyboardFocusAndAction(*button_, ButtonPlumbing::whileAlive(*this, &MouseCircleButton::setButtonFocused),
                                   ButtonPlumbing::onMainThread("MouseCircleButton.onKeyPress", action_),
                                   ButtonPlumbing::onMainThread("MouseCircleButton.onFocus", focusMe_));
  ButtonPlumbing::animateRing(*this, fade_, [this] { updateLook(); });
  ButtonPlumbing::forwardHover(*this, &MouseCircleButton::onHover);
  updateLook();
}

void MouseCircleButton::setEnabled(bool enabled)
{
  button_->setEnabled(enabled);
  bridge_->setEnabled(enabled);
}

// The icon is tinted when the button comes on screen.
void MouseCircleButton::viewDidMoveToWindow()
{
  NSView::viewDidMoveToWindow();
  if (window())
    tintIcon();
}

void MouseCircleButton::viewDidChangeEffectiveAppearance()
{
  assertMainThread("MouseCircleButton.onChange(colorScheme)");
  tintIcon();
  updateLook();
}

void MouseCircleButton::tintIcon()
{
  if (!baseImage_ || !iconView_)
    return;
  effectiveAppearance()->performAsCurrentDrawingAppearance(
      [&] { tintedImage_ = tinted(baseImage_, paletteBrightText()); });
  iconView_->setImage(tintedImage_);
}

void MouseCircleButton::onHover(bool hovering)
{
  assertMainThread("MouseCircleButton.onHover");
  if (ButtonPlumbing::change(hovered_, hovering))
    updateLook();
}

void MouseCircleButton::setButtonFocused(bool focused)
{
  ButtonPlumbing::setFocused(*this, isButtonFocused_, focused);
}

// The disc shows and hides at once; the ring keeps its width and fades its colour,
// centred on the circle's edge.
void MouseCircleButton::updateLook()
{
  if (!ring_)
    return;
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    layer()->setBackgroundColor(hovered_ ? std::optional<CGColor>(paletteCircleOver()->cgColor()) : std::nullopt);
    const CGFloat width = FocusRing::lineWidth;
    ring_->setFrame(NSRect{-width / 2, -width / 2, side + width, side + width});
    ring_->setCornerRadius((side + width) / 2);
    ring_->setBorderWidth(width);
    ring_->setBorderColor(FocusRing::color(fade_));
  });
}
