#include "core/mac/ui/declarative/PrimaryButtonStyle.h"

#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

PrimaryButtonStyle::PrimaryButton::PrimaryButton(ButtonStyleConfiguration configuration,
                                                 std::shared_ptr<NSColor> fillColor,
                                                 std::shared_ptr<NSColor> borderColor)
    : NSView(NSRect{}), configuration_(std::move(configuration)), fillColor_(std::move(fillColor)),
      borderColor_(std::move(borderColor))
{
}

void PrimaryButtonStyle::PrimaryButton::didMake()
{
  NSView::didMake();
  assertMainThread("PrimaryButtonStyle.PrimaryButton.body");
  const auto& label = configuration_.label;
  const NSSize size = label ? label->frame().size : NSZeroSize;
  setFrame(NSRect{0, 0, size.width + 2 * padding, size.height + 2 * padding});
  // The fill behind the label, the outline over it.
  setWantsLayer(true);
  layer()->setCornerRadius(cornerRadius);
  if (label) {
    label->setFrameOrigin({padding, padding});
    addSubview(label);
  }
  outline_ = std::make_shared<CALayer>();
  outline_->setFrame(NSRect{-lineWidth / 2, -lineWidth / 2, frame().width() + lineWidth,
                            frame().height() + lineWidth});
  outline_->setCornerRadius(cornerRadius + lineWidth / 2);
  outline_->setBorderWidth(lineWidth);
  layer()->addSublayer(outline_);
  updateLook();
}

void PrimaryButtonStyle::PrimaryButton::viewDidChangeEffectiveAppearance() { updateLook(); }

void PrimaryButtonStyle::PrimaryButton::updateLook()
{
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    layer()->setBackgroundColor(fillColor_->cgColor());
    outline_->setBorderColor(borderColor_->cgColor());
  });
}

std::shared_ptr<PrimaryButtonStyle::PrimaryButton>
PrimaryButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const
{
  assertMainThread("PrimaryButtonStyle.makeBody");
  return make<PrimaryButton>(configuration, fillColor, borderColor);
}

std::shared_ptr<PlainButton> buttonStyle(const PrimaryButtonStyle& style, std::shared_ptr<NSView> label,
                                         std::function<void()> action)
{
  auto body = style.makeBody({std::move(label), false});
  auto button = make<PlainButton>(NSRect{{0, 0}, body->frame().size}, std::move(action));
  button->setDimsWhenPressed(false);
  button->addSubview(body);
  return button;
}
