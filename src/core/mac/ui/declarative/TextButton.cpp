#include "core/mac/ui/declarative/TextButton.h"

#include "core/mac/ui/declarative/ButtonPlumbing.h"

#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <cmath>

TextButton::TextButton(std::string title, CGFloat width, CGFloat height, std::shared_ptr<NSColor> foregroundColor,
                       std::function<void()> action)
    : NSView(NSRect{0, 0, width, height}), title_(std::move(title)), width_(width), height_(height),
      foregroundColor_(std::move(foregroundColor)), action_(std::move(action))
{
}

void TextButton::didMake()
{
  NSView::didMake();
  assertMainThread("TextButton.body");
  // The ring is the overlay of the button and its bridge: the holder's own border.
  ringHolder_ = make<NSView>(NSRect{});
  ringHolder_->setWantsLayer(true);
  addSubview(ringHolder_);
  button_ = make<PlainButton>(NSRect{}, ButtonPlumbing::onMainThread("TextButton.action", action_));
  button_->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  button_->setAccessibilityLabel(title_);
  ringHolder_->addSubview(button_);
  label_ = NSTextField::labelWithString(title_);
  label_->setTextColor(foregroundColor_);
  button_->addSubview(label_);
  bridge_ = keyboardFocusAndAction(*ringHolder_, ButtonPlumbing::whileAlive(*this, &TextButton::setButtonFocused),
                                   ButtonPlumbing::onMainThread("TextButton.onKeyPress", action_));
  ButtonPlumbing::animateRing(*this, fade_, [this] { updateRing(); });
  ButtonPlumbing::forwardHover(*this, &TextButton::onHover);
  layOut();
  updateRing();
}

void TextButton::setEnabled(bool enabled)
{
  button_->setEnabled(enabled);
  bridge_->setEnabled(enabled);
}

void TextButton::viewDidChangeEffectiveAppearance() { updateRing(); }

void TextButton::onHover(bool hovering)
{
  assertMainThread("TextButton.onHover");
  if (ButtonPlumbing::change(hovered_, hovering))
    layOut();
}

void TextButton::setButtonFocused(bool focused)
{
  ButtonPlumbing::setFocused(*this, isButtonFocused_, focused);
}

// The padded title centred in the fixed frame.
void TextButton::layOut()
{
  label_->setFont(NSFont::systemFont(hovered_ ? hoveredFontSize : restingFontSize));
  const NSSize text = label_->intrinsicContentSize();
  const CGFloat padding = Declarative::defaultPadding;
  const NSSize size{std::ceil(text.width) + 2 * padding, std::ceil(text.height) + 2 * padding};
  ringHolder_->setFrame(NSRect{(width_ - size.width) / 2, (height_ - size.height) / 2, size.width, size.height});
  button_->setFrame(NSRect{{0, 0}, size});
  label_->setFrame(NSRect{padding, padding, std::ceil(text.width), std::ceil(text.height)});
  updateRing();
}

// A square line inside the edge: 3 points in the brand's secondary colour when shown,
// none when faded out; it takes the fade's colour and width at each step.
void TextButton::updateRing()
{
  if (!ringHolder_)
    return;
  effectiveAppearance()->performAsCurrentDrawingAppearance([&] {
    auto layer = ringHolder_->layer();
    layer->setBorderWidth(FocusRing::lineWidth * fade_);
    layer->setBorderColor(FocusRing::color(fade_));
  });
}
