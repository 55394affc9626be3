#include "core/mac/ui/declarative/ToolbarButtonView.h"

#include "core/mac/ui/declarative/ButtonPlumbing.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/Declarative.h"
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

ToolbarButtonView::ToolbarButtonView(std::string title, std::string toolTip, std::shared_ptr<NSImage> image,
                                     std::function<void()> action, std::optional<long> maxLines,
                                     const EnvironmentValues& environment)
    : NSView(NSRect{}), title_(std::move(title)), toolTip_(std::move(toolTip)), image_(std::move(image)),
      action_(std::move(action)), maxLines_(maxLines), environment_(environment)
{
}

void ToolbarButtonView::didMake()
{
  NSView::didMake();
  assertMainThread("ToolbarButtonView.body");
  setWantsLayer(true);
  button_ = make<PlainButton>(NSRect{}, ButtonPlumbing::onMainThread("ToolbarButtonView.action", action_));
  button_->setAccessibilityLabel(title_);
  Declarative::help(*button_, toolTip_);
  addSubview(button_);

  // The title in Roboto 14 relative to body text, on one line.
  const CGFloat fontSize = titleSize * environment_.textSizeFactor;
  auto font = NSFont::fontWithName("Roboto-Regular", fontSize);
  label_ = NSTextField::labelWithString(title_);
  label_->setFont(font ? font : NSFont::systemFont(fontSize));
  label_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  label_->setMaximumNumberOfLines(1);
  const NSSize text = label_->intrinsicContentSize();
  const NSSize titleSize{std::ceil(text.width), std::ceil(text.height)};

  // gap, [icon,] title, gap: a row with the stack's spacing between neighbours.
  const CGFloat icon = image_ ? iconSize() : 0;
  const CGFloat height = std::max(icon, titleSize.height);
  CGFloat x = gap + Declarative::defaultSpacing;
  if (image_) {
    iconView_ = make<NSImageView>(NSRect{x, (height - icon) / 2, icon, icon});
    iconView_->setImage(image_);
    iconView_->setImageScaling(NSImageScaling::scaleNone);
    iconView_->setAccessibilityElement(false);
    button_->addSubview(iconView_);
    x += icon + Declarative::defaultSpacing;
  }
  label_->setFrame(NSRect{x, (height - titleSize.height) / 2, titleSize.width, titleSize.height});
  button_->addSubview(label_);
  x += titleSize.width + Declarative::defaultSpacing + gap;
  setFrame(NSRect{0, 0, x, height});
  button_->setFrame(bounds());
  button_->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});

  ButtonPlumbing::forwardHover(*this, &ToolbarButtonView::onHover);
  updateLook();
}

void ToolbarButtonView::viewDidChangeEffectiveAppearance() { updateLook(); }

void ToolbarButtonView::onHover(bool hovering)
{
  assertMainThread("ToolbarButtonView.onHover");
  if (ButtonPlumbing::change(hovered_, hovering))
    updateLook();
}

void ToolbarButtonView::updateLook()
{
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    layer()->setBackgroundColor(hovered_ ? std::optional<CGColor>(paletteHoverBackgroundColor()->cgColor())
                                         : std::nullopt);
  });
}
