#include "core/mac/ui/declarative/BorderedButton.h"

#include "core/mac/ui/declarative/ButtonPlumbing.h"

#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/DeclarativeColors.h"
#include "platform/appkit/app/EnvironmentValues.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <cmath>

namespace {

// A line of the width centred on the outline of the rounded rectangle: a layer border
// (which lies inside the layer) on the rectangle grown by half the width.
void centreOnOutline(CALayer& layer, NSRect shape, CGFloat radius, CGFloat width)
{
  layer.setFrame(NSRect{shape.minX() - width / 2, shape.minY() - width / 2, shape.width() + width, shape.height() + width});
  layer.setCornerRadius(radius + width / 2);
  layer.setBorderWidth(width);
}

// A length at the standard text size, at the text size now set.
CGFloat atTextSize(CGFloat standard)
{
  EnvironmentValues environment;
  environment.textSizeFactor = NSPlatformSettings::shared().textSizeFactor();
  return ScaledMetric(standard).value(environment);
}

} // namespace

BorderedButton::BorderedButton(std::string title, CGFloat width, CGFloat height,
                               std::shared_ptr<NSColor> foregroundColor, std::shared_ptr<NSColor> backgroundColor,
                               std::function<void()> action)
    : NSView(NSRect{0, 0, width, height}), title_(std::move(title)), width_(width), height_(height),
      foregroundColor_(std::move(foregroundColor)), backgroundColor_(std::move(backgroundColor)),
      action_(std::move(action)),
      scaledBorderWidth_(atTextSize(borderWidth))
{
}

void BorderedButton::didMake()
{
  NSView::didMake();
  assertMainThread("BorderedButton.body");
  button_ = make<PlainButton>(bounds(), ButtonPlumbing::onMainThread("BorderedButton.action", action_));
  button_->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  button_->setAccessibilityLabel(title_);
  button_->setWantsLayer(true);
  button_->layer()->setCornerRadius(cornerRadius);
  outline_ = std::make_shared<CALayer>();
  ring_ = std::make_shared<CALayer>();
  button_->layer()->addSublayer(outline_);
  button_->layer()->addSublayer(ring_);
  addSubview(button_);

  label_ = NSTextField::labelWithString(title_);
  button_->addSubview(label_);
  centreTitle();

  bridge_ = keyboardFocusAndAction(*button_, ButtonPlumbing::whileAlive(*this, &BorderedButton::setButtonFocused),
                                   ButtonPlumbing::onMainThread("BorderedButton.onKeyPress", action_));
  ButtonPlumbing::animateRing(*this, fade_, [this] { updateLook(); });
  ButtonPlumbing::forwardHover(*this, &BorderedButton::onHover);
  updateLook();
}

void BorderedButton::setEnabled(bool enabled)
{
  button_->setEnabled(enabled);
  bridge_->setEnabled(enabled);
}

void BorderedButton::viewDidChangeEffectiveAppearance() { updateLook(); }

// The title takes the font of its surroundings, known once it is in a window.
void BorderedButton::viewDidMoveToWindow()
{
  NSView::viewDidMoveToWindow();
  centreTitle();
}

void BorderedButton::centreTitle()
{
  const NSSize text = label_->intrinsicContentSize();
  const NSSize size{std::ceil(text.width), std::ceil(text.height)};
  label_->setFrame(NSRect{(width_ - size.width) / 2, (height_ - size.height) / 2, size.width, size.height});
}

void BorderedButton::onHover(bool hovering)
{
  assertMainThread("BorderedButton.onHover");
  if (ButtonPlumbing::change(hovered_, hovering))
    updateLook();
}

void BorderedButton::setButtonFocused(bool focused)
{
  ButtonPlumbing::setFocused(*this, isButtonFocused_, focused);
}

// Fill and title swap under the pointer; the blue outline stays; the ring follows
// the fade in colour and width.
void BorderedButton::updateLook()
{
  if (!button_)
    return;
  label_->setTextColor(titleColor());
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    const NSRect shape{0, 0, width_, height_};
    button_->layer()->setBackgroundColor(fillColor()->cgColor());
    centreOnOutline(*outline_, shape, cornerRadius, scaledBorderWidth_);
    outline_->setBorderColor(Declarative::blue()->cgColor());
    centreOnOutline(*ring_, shape, cornerRadius, FocusRing::lineWidth * fade_);
    ring_->setBorderColor(FocusRing::color(fade_));
  });
}
