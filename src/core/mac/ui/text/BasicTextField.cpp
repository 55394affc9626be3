#include "core/mac/ui/text/BasicTextField.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/ClickRule.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"

BasicTextField::BasicTextField(NSRect frame) : NSTextField(frame) { setDefaults(); }

BasicTextField::BasicTextField(const NSCoder& coder) : NSTextField(coder) { setDefaults(); }

std::shared_ptr<BasicTextField> BasicTextField::label(NSRect frame)
{
  auto label = make<BasicTextField>(frame);
  label->setEditable(false);
  label->setSelectable(false);
  label->setBordered(false);
  label->setBezeled(false);
  label->setDrawsBackground(false);
  return label;
}

void BasicTextField::setDefaults()
{
  assertMainThread("BasicTextField.init");
  borderColor_ = paletteDefaultBackground();
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

void BasicTextField::didMake()
{
  NSTextField::didMake();
  setDelegate(std::static_pointer_cast<BasicTextField>(shared_from_this()));
}

std::string BasicTextField::rotorItemLabel() const { return stringValue(); }

std::shared_ptr<NSObject> BasicTextField::rotorItemElement() const { return cell(); }

bool BasicTextField::isAccessibilityFocused() const
{
  const bool focused = NSTextField::isAccessibilityFocused();
  focusChange_.send(focused);
  return focused;
}

// Layer

bool BasicTextField::wantsLayer() const { return NSTextField::wantsLayer(); }

void BasicTextField::setWantsLayer(bool wantsLayer)
{
  NSTextField::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicTextField::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBorderColor(borderColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
}

void BasicTextField::draw(NSRect dirtyRect)
{
  updateLayer();
  NSTextField::draw(dirtyRect);
}

void BasicTextField::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderColor(borderColor_->cgColor());
}

void BasicTextField::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setCornerRadius(radius);
}

void BasicTextField::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

// Clicks

void BasicTextField::takeAction() { pressed_.send(); }

bool BasicTextField::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

void BasicTextField::mouseDown(const NSEvent&) {}

void BasicTextField::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { takeAction(); });
}

// Its own delegate

void BasicTextField::publishText()
{
  text_.send(stringValue());
  textChanged_.send();
}

void BasicTextField::controlTextDidChange(const Notification& notification)
{
  const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&notification.object);
  if (auto field = object ? std::dynamic_pointer_cast<BasicTextField>(*object) : nullptr) {
    text_.send(field->stringValue());
    textChanged_.send();
  }
}

bool BasicTextField::controlTextShouldBeginEditing(NSControl&, NSText&)
{
  publishText();
  return true;
}

bool BasicTextField::controlTextShouldEndEditing(NSControl&, NSText&)
{
  publishText();
  return true;
}

bool BasicTextField::control(NSControl&, NSText&, const std::string& doCommandBy)
{
  if (overrideEscapeHandling_ && doCommandBy == "cancelOperation:") {
    editCanceled_.send();
    return true;
  }
  if (overrideEnterHandling_ && doCommandBy == "insertNewline:") {
    textEnterPressed_.send();
    return true;
  }
  return false;
}
