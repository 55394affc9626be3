#include "platform/appkit/controls/NSButton.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"

#include <cctype>

namespace {

const NSEventModifierFlags relevantModifiers{NSEventModifierFlags::shift.rawValue |
                                             NSEventModifierFlags::control.rawValue |
                                             NSEventModifierFlags::option.rawValue |
                                             NSEventModifierFlags::command.rawValue};

NSEventModifierFlags relevant(NSEventModifierFlags flags) { return {flags.rawValue & relevantModifiers.rawValue}; }

bool matchesKeyEquivalent(const std::string& key, NSEventModifierFlags mask, const NSEvent& event)
{
  if (key.empty() || event.type() != NSEventType::keyDown || relevant(event.modifierFlags()) != relevant(mask))
    return false;
  if (key == "\r")
    return event.keyCode() == NSKeyCode::returnKey || event.keyCode() == NSKeyCode::keypadEnter;
  if (key == "\x1b")
    return event.keyCode() == NSKeyCode::escape;
  std::string typed = event.charactersIgnoringModifiers();
  for (auto& c : typed)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return !typed.empty() && typed == key;
}

} // namespace

NSButton::NSButton(NSRect frame) : NSControl(frame, std::make_shared<NSButtonCell>())
{
  buttonCell_ = std::static_pointer_cast<NSButtonCell>(cell());
}

NSButton::NSButton(const NSCoder&) : NSButton(NSZeroRect) {}

NSButton::~NSButton() = default;

void NSButton::setCell(std::shared_ptr<NSCell> cell)
{
  auto buttonCell = std::dynamic_pointer_cast<NSButtonCell>(cell);
  if (!buttonCell)
    return;
  buttonCell_ = buttonCell;
  NSControl::setCell(std::move(cell));
}

void NSButton::setImage(std::shared_ptr<NSImage> image)
{
  const bool hadNone = !buttonCell_->image();
  buttonCell_->setImage(std::move(image));
  if (!hadNone || !buttonCell_->image())
    return;
  // An image given to a titled button goes beside the title; to an untitled one, alone.
  if (buttonCell_->imagePosition() == NSCellImagePosition::noImage)
    buttonCell_->setImagePosition(title().empty() ? NSCellImagePosition::imageOnly : NSCellImagePosition::imageLeading);
  // An untitled button given its picture is an image button: the picture alone on the
  // button's own ground, without a push button's bezel round it. A titled button keeps
  // its bezel, and an owner may still ask for one afterwards.
  if (title().empty() && !buttonCell_->showsState())
    buttonCell_->setBordered(false);
}

void NSButton::setContentTintColor(std::shared_ptr<NSColor> color)
{
  contentTintColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSButton::setShowsBorderOnlyWhileMouseInside(bool shows)
{
  buttonCell_->setShowsBorderOnlyWhileMouseInside(shows);
  if (shows && !borderTracking_) {
    auto self = std::static_pointer_cast<NSResponder>(shared_from_this());
    borderTracking_ = std::make_shared<NSTrackingArea>(
        NSZeroRect,
        NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways |
                              NSTrackingAreaOptions::inVisibleRect},
        self);
    addTrackingArea(borderTracking_);
  } else if (!shows && borderTracking_) {
    removeTrackingArea(borderTracking_);
    borderTracking_.reset();
    buttonCell_->setMouseInside(false);
  }
}

void NSButton::activate()
{
  const NSControlStateValue next = buttonCell_->nextState();
  if (next != state())
    setState(next);
  if (buttonCell_->buttonType() == NSButtonType::radio)
    if (auto parent = superview())
      for (const auto& sibling : parent->subviews()) {
        auto radio = std::dynamic_pointer_cast<NSButton>(sibling);
        if (radio && radio.get() != this && radio->buttonCell_->buttonType() == NSButtonType::radio &&
            radio->action() == action())
          radio->setState(NSControlStateValue::off);
      }
  sendAction(action(), target());
}

void NSButton::performClick(const std::any&)
{
  if (!isEnabled())
    return;
  highlight(true);
  highlight(false);
  activate();
}

bool NSButton::performKeyEquivalent(const NSEvent& event)
{
  if (isEnabled() && !isHiddenOrHasHiddenAncestor() &&
      matchesKeyEquivalent(keyEquivalent(), keyEquivalentModifierMask(), event)) {
    performClick(shared_from_this());
    return true;
  }
  return NSControl::performKeyEquivalent(event);
}

bool NSButton::isInside(const NSEvent& event) const
{
  return bounds().contains(convertFrom(event.locationInWindow(), nullptr));
}

void NSButton::mouseDown(const NSEvent&)
{
  if (!isEnabled())
    return;
  tracking_ = true;
  highlight(true);
}

void NSButton::mouseDragged(const NSEvent& event)
{
  if (tracking_)
    highlight(isInside(event));
}

void NSButton::mouseUp(const NSEvent& event)
{
  if (!tracking_)
    return;
  tracking_ = false;
  highlight(false);
  if (isEnabled() && isInside(event))
    activate();
}

void NSButton::mouseEntered(const NSEvent& event)
{
  if (borderTracking_ && event.trackingArea() == borderTracking_)
    buttonCell_->setMouseInside(true);
  else
    NSControl::mouseEntered(event);
}

void NSButton::mouseExited(const NSEvent& event)
{
  if (borderTracking_ && event.trackingArea() == borderTracking_)
    buttonCell_->setMouseInside(false);
  else
    NSControl::mouseExited(event);
}

void NSButton::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::space && relevant(event.modifierFlags()).rawValue == 0 && isEnabled()) {
    if (!event.isARepeat()) {
      spaceDown_ = true;
      highlight(true);
    }
    return;
  }
  NSControl::keyDown(event);
}

void NSButton::keyUp(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::space && spaceDown_) {
    spaceDown_ = false;
    highlight(false);
    if (isEnabled())
      activate();
    return;
  }
  NSControl::keyUp(event);
}

bool NSButton::acceptsFirstResponder() const
{
  return isEnabled() && !refusesFirstResponder() && NSPlatformSettings::shared().isFullKeyboardAccessEnabled();
}

NSAccessibilityRole NSButton::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  switch (buttonCell_->buttonType()) {
  case NSButtonType::switch_:
    return NSAccessibilityCheckBoxRole;
  case NSButtonType::radio:
    return NSAccessibilityRadioButtonRole;
  default:
    return NSAccessibilityButtonRole;
  }
}

std::optional<std::string> NSButton::accessibilityLabel() const
{
  if (auto label = explicitAccessibilityLabel())
    return label;
  if (!title().empty())
    return std::nullopt;
  if (auto picture = image(); picture && !picture->accessibilityDescription().empty())
    return picture->accessibilityDescription();
  return std::nullopt;
}

std::optional<std::string> NSButton::accessibilityTitle() const
{
  if (auto set = NSControl::accessibilityTitle())
    return set;
  if (title().empty())
    return std::nullopt;
  return title();
}

std::any NSButton::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  // A tab's value says whether it is the chosen one, whatever kind of button draws it.
  if (buttonCell_->showsState() || accessibilityRole() == NSAccessibilityDisclosureTriangleRole ||
      accessibilityRoleDescription() == "tab")
    return long(state());
  return {};
}

bool NSButton::isAccessibilityExpanded() const
{
  return accessibilityRole() == NSAccessibilityDisclosureTriangleRole && state() == NSControlStateValue::on;
}
