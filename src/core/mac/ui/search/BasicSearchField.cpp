#include "core/mac/ui/search/BasicSearchField.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"

BasicSearchField::BasicSearchField(NSRect frame) : NSSearchField(frame) { setDefaults(); }

BasicSearchField::BasicSearchField(const NSCoder& coder) : NSSearchField(coder) { setDefaults(); }

void BasicSearchField::setDefaults()
{
  assertMainThread("BasicSearchField.init");
  borderColor_ = paletteBrighterText();
  myBackgroundColor_ = paletteAllOnes();
}

void BasicSearchField::didMake()
{
  NSSearchField::didMake();
  setDelegate(std::static_pointer_cast<BasicSearchField>(shared_from_this()));
}

std::string BasicSearchField::rotorItemLabel() const
{
  if (auto help = accessibilityHelp())
    return *help;
  if (auto placeholder = placeholderString())
    return *placeholder;
  return stringValue();
}

std::shared_ptr<NSObject> BasicSearchField::rotorItemElement() const { return cell(); }

// Layer

void BasicSearchField::setBorderColor(std::shared_ptr<NSColor> color)
{
  borderColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBorderColor(borderColor_->cgColor());
}

void BasicSearchField::setMyBackgroundColor(std::shared_ptr<NSColor> color)
{
  myBackgroundColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBackgroundColor(myBackgroundColor_->cgColor());
}

void BasicSearchField::setCornerRadius(CGFloat radius)
{
  cornerRadius_ = radius;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setCornerRadius(radius);
}

void BasicSearchField::setBorderWidth(CGFloat width)
{
  borderWidth_ = width;
  setWantsLayer(true);
  if (auto layer = this->layer())
    layer->setBorderWidth(width);
}

void BasicSearchField::updateLayer()
{
  auto layer = this->layer();
  if (!layer)
    return;
  layer->setBackgroundColor(myBackgroundColor_->cgColor());
  layer->setBorderColor(borderColor_->cgColor());
  layer->setCornerRadius(cornerRadius_);
  layer->setBorderWidth(borderWidth_);
}

void BasicSearchField::draw(NSRect dirtyRect)
{
  updateLayer();
  NSSearchField::draw(dirtyRect);
}

// Its own delegate

void BasicSearchField::controlTextDidChange(const Notification& notification)
{
  const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&notification.object);
  if (object && std::dynamic_pointer_cast<BasicSearchField>(*object))
    textChanged_.send();
}

bool BasicSearchField::controlTextShouldBeginEditing(NSControl&, NSText&)
{
  textChanged_.send();
  return true;
}

bool BasicSearchField::controlTextShouldEndEditing(NSControl&, NSText&)
{
  textChanged_.send();
  return true;
}

bool BasicSearchField::control(NSControl&, NSText&, const std::string& doCommandBy)
{
  if (doCommandBy != "cancelOperation:")
    return false;
  editCanceled_.send();
  return true;
}

// Focus events

void FocusEventSearchField::mouseDown(const NSEvent& event)
{
  BasicSearchField::mouseDown(event);
  focusChange_.send(true);
}

bool FocusEventSearchField::becomeFirstResponder()
{
  assertMainThread("FocusEventSearchField.becomeFirstResponder");
  focusChange_.send(true);
  return BasicSearchField::becomeFirstResponder();
}

bool ClosePanelSearchField::becomeFirstResponder()
{
  assertMainThread("ClosePanelSearchField.becomeFirstResponder");
  becameFirst_.send();
  return BasicSearchField::becomeFirstResponder();
}
