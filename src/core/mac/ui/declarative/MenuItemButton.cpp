#include "core/mac/ui/declarative/MenuItemButton.h"

#include "core/mac/ui/declarative/ButtonPlumbing.h"

#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/DeclarativeColors.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

MenuItemButton::MenuItemButton(std::string title, std::string toolTip, std::function<void()> action)
    : NSView(NSRect{0, 0, 0, rowHeight}), title_(std::move(title)), toolTip_(std::move(toolTip)),
      action_(std::move(action))
{
}

void MenuItemButton::didMake()
{
  NSView::didMake();
  assertMainThread("MenuItemButton.body");
  setWantsLayer(true);
  setAutoresizingMask({NSAutoresizingMaskOptions::width});
  button_ = make<PlainButton>(NSRect{}, ButtonPlumbing::onMainThread("MenuItemButton.action", action_));
  button_->setAccessibilityLabel(title_);
  Declarative::help(*button_, toolTip_);
  button_->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  addSubview(button_);
  label_ = NSTextField::labelWithString(title_);
  button_->addSubview(label_);
  ButtonPlumbing::forwardHover(*this, &MenuItemButton::onHover);
  const CGFloat natural = std::ceil(label_->intrinsicContentSize().width) + 2 * Declarative::defaultPadding;
  setFrame(NSRect{0, 0, natural, rowHeight});
  updateLook();
}

void MenuItemButton::setFrame(NSRect frame)
{
  frame.size.height = rowHeight;
  NSView::setFrame(frame);
  if (!button_)
    return;
  // Padding on the leading and trailing edges only; the text at the leading edge,
  // centred vertically.
  const CGFloat padding = Declarative::defaultPadding;
  const CGFloat width = std::max<CGFloat>(0, frame.width() - 2 * padding);
  const bool rightToLeft = userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  button_->setFrame(NSRect{padding, 0, width, rowHeight});
  const NSSize text = label_->intrinsicContentSize();
  const CGFloat textWidth = std::min(width, std::ceil(text.width));
  label_->setFrame(NSRect{rightToLeft ? width - textWidth : 0, (rowHeight - std::ceil(text.height)) / 2, textWidth,
                          std::ceil(text.height)});
}

void MenuItemButton::viewDidChangeEffectiveAppearance() { updateLook(); }

void MenuItemButton::onHover(bool hovering)
{
  assertMainThread("MenuItemButton.onHover");
  if (ButtonPlumbing::change(isHover_, hovering))
    updateLook();
}

// White on the blue while hovered; at rest the appearance's label colour, since fixed
// black would vanish on a dark menu. The blue spans the padding too.
void MenuItemButton::updateLook()
{
  label_->setTextColor(isHover_ ? NSColor::white() : NSColor::labelColor());
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    layer()->setBackgroundColor(isHover_ ? std::optional<CGColor>(Declarative::blue()->cgColor()) : std::nullopt);
  });
}
