#include "core/mac/ui/text/TextViews.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/ClickRule.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"

bool isWritingText(NSWindow& window, const NSView& area)
{
  const auto responder = window.firstResponder();
  std::shared_ptr<NSView> text = std::dynamic_pointer_cast<NSText>(responder);
  // A field being edited holds the keys itself, its editor inside it.
  if (const auto field = std::dynamic_pointer_cast<NSTextField>(responder); !text && field && field->currentEditor())
    text = field;
  for (auto view = text; view; view = view->superview())
    if (view.get() == &area)
      return true;
  return false;
}

// Text view with placeholder

TextViewWithPlaceholder::TextViewWithPlaceholder(NSRect frame) : NSTextView(frame) {}

TextViewWithPlaceholder::TextViewWithPlaceholder(NSRect frame, std::shared_ptr<NSTextContainer> container)
    : NSTextView(frame, std::move(container))
{
}

TextViewWithPlaceholder::TextViewWithPlaceholder(const NSCoder& coder) : NSTextView(coder) {}

void TextViewWithPlaceholder::setPlaceholderString(std::string placeholder)
{
  placeholderString_ = std::move(placeholder);
  setNeedsDisplay(true);
}

bool TextViewWithPlaceholder::becomeFirstResponder()
{
  assertMainThread("TextViewWithPlaceholder.becomeFirstResponder");
  setNeedsDisplay(true);
  if (auto delegate = responderDelegate())
    delegate->responderStatusChanged(true, *this);
  return NSTextView::becomeFirstResponder();
}

bool TextViewWithPlaceholder::resignFirstResponder()
{
  assertMainThread("TextViewWithPlaceholder.resignFirstResponder");
  setNeedsDisplay(true);
  if (auto delegate = responderDelegate())
    delegate->responderStatusChanged(false, *this);
  return NSTextView::resignFirstResponder();
}

void TextViewWithPlaceholder::draw(NSRect dirtyRect)
{
  NSTextView::draw(dirtyRect);
  if (!string().empty() || placeholderString_.empty())
    return;
  const NSAttributedString placeholder(placeholderString_,
                                       {{NSAttributedString::Key::foregroundColor, paletteUnselectedButton()}});
  const NSSize size = placeholder.size();
  const NSRect b = bounds();
  placeholder.draw(NSPoint{b.midX() - size.width * 0.5, b.midY() - size.height * 0.5});
}

void TextViewWithPlaceholder::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::tab) {
    if (overrideTabHandling_)
      haveKeyDown_ = true;
  } else {
    haveKeyDown_ = false;
  }
  if (!haveKeyDown_)
    NSTextView::keyDown(event);
}

void TextViewWithPlaceholder::keyUp(const NSEvent& event)
{
  if (!haveKeyDown_) {
    NSTextView::keyUp(event);
    return;
  }
  haveKeyDown_ = false;
  if (event.keyCode() != NSKeyCode::tab) {
    NSTextView::keyUp(event);
    return;
  }
  const bool shift = event.modifierFlags().contains(NSEventModifierFlags::shift);
  if (overrideTabHandling_)
    (shift ? backTabPressed_ : tabPressed_).send();
  if (auto window = this->window()) {
    auto self = std::static_pointer_cast<NSView>(shared_from_this());
    if (shift)
      window->selectKeyViewPrecedingView(self);
    else
      window->selectKeyViewFollowingView(self);
  }
}

// Focus events

bool FocusEventTextView::becomeFirstResponder()
{
  const bool answer = TextViewWithPlaceholder::becomeFirstResponder();
  focusChange_.send(true);
  return answer;
}

bool FocusEventTextView::resignFirstResponder()
{
  const bool answer = TextViewWithPlaceholder::resignFirstResponder();
  focusChange_.send(false);
  return answer;
}

void FocusEventTextView::cancelOperation(const std::any&) { escapedPressed_.send(); }

// Click-me text view

ClickMeTextView::ClickMeTextView(NSRect frame) : NSTextView(frame) { setDefaults(); }

ClickMeTextView::ClickMeTextView(NSRect frame, std::shared_ptr<NSTextContainer> container)
    : NSTextView(frame, std::move(container))
{
  setDefaults();
}

ClickMeTextView::ClickMeTextView(const NSCoder& coder) : NSTextView(coder) { setDefaults(); }

void ClickMeTextView::setDefaults()
{
  assertMainThread("ClickMeTextView.init");
  focusBackgroundColor_ = fromHex("#E53872");
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

void ClickMeTextView::setFocusBackgroundColor(std::shared_ptr<NSColor> color)
{
  focusBackgroundColor_ = std::move(color);
}

void ClickMeTextView::takeAction() { pressed_.send(); }

bool ClickMeTextView::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

void ClickMeTextView::mouseDown(const NSEvent&) {}

void ClickMeTextView::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { takeAction(); });
}

bool ClickMeTextView::becomeFirstResponder()
{
  if (!NSTextView::becomeFirstResponder())
    return false;
  updateFocusBorder(true);
  return true;
}

bool ClickMeTextView::resignFirstResponder()
{
  updateFocusBorder(false);
  return NSTextView::resignFirstResponder();
}

void ClickMeTextView::updateFocusBorder(bool focused)
{
  assertMainThread("ClickMeTextView.updateFocusBorder");
  if (focused) {
    if (!NSApp->isFullKeyboardAccessEnabled())
      return;
    if (!layer())
      setWantsLayer(true);
    basicFocusMe(layer(), true);
    return;
  }
  if (auto layer = this->layer()) {
    layer->setBorderColor(paletteDefaultBackground()->cgColor());
    layer->setBorderWidth(0);
  }
}

void ClickMeTextView::draw(NSRect)
{
  const NSAttributedString text = attributedString();
  const NSRect b = bounds();
  const CGFloat h = height(text, b.width(), 10);
  text.draw(NSRect{b.minX(), b.midY() - 0.5 * h, b.width(), h},
            NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics |
                NSStringDrawingTruncatesLastVisibleLine);
}
