#pragma once

#include "platform/appkit/controls/NSTextView.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class NSColor;
class NSWindow;
class TextViewWithPlaceholder;

// Whether the window's keys go to text being written inside `area` (a text view, or the
// editor of a field): a delayed focus request there would take the letters typed next.
bool isWritingText(NSWindow& window, const NSView& area);

// Told when a text view is about to gain (true) or lose (false) first-responder
// status, before the platform decides.
class TextViewWithPlaceholderProtocol {
public:
  virtual ~TextViewWithPlaceholderProtocol() = default;
  virtual void responderStatusChanged(bool isFirstResponder, TextViewWithPlaceholder& textView) = 0;
};

// A multi-line editor that shows a placeholder in its middle while empty (focused or
// not) and, under overrideTabHandling, publishes Tab and Shift-Tab at key-up and moves
// the key view instead of typing a tab.
class TextViewWithPlaceholder : public NSTextView {
public:
  explicit TextViewWithPlaceholder(NSRect frame = {});
  TextViewWithPlaceholder(NSRect frame, std::shared_ptr<NSTextContainer> container);
  explicit TextViewWithPlaceholder(const NSCoder& coder);

  const PassthroughSubject<void>& tabPressed() const { return tabPressed_; }
  const PassthroughSubject<void>& backTabPressed() const { return backTabPressed_; }
  bool overrideTabHandling() const { return overrideTabHandling_; }
  void setOverrideTabHandling(bool value) { overrideTabHandling_ = value; }
  const std::string& placeholderString() const { return placeholderString_; }
  void setPlaceholderString(std::string placeholder);
  std::shared_ptr<TextViewWithPlaceholderProtocol> responderDelegate() const { return responderDelegate_.lock(); }
  void setResponderDelegate(const std::shared_ptr<TextViewWithPlaceholderProtocol>& delegate)
  {
    responderDelegate_ = delegate;
  }
  bool haveKeyDown() const { return haveKeyDown_; }

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void draw(NSRect dirtyRect) override;
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;

private:
  PassthroughSubject<void> tabPressed_;
  PassthroughSubject<void> backTabPressed_;
  bool overrideTabHandling_ = false;
  std::string placeholderString_;
  std::weak_ptr<TextViewWithPlaceholderProtocol> responderDelegate_;
  bool haveKeyDown_ = false;
};

// A placeholder text view that also publishes focus requests (true on becoming first
// responder, whatever the platform answers; false on resigning) and Escape.
class FocusEventTextView : public TextViewWithPlaceholder {
public:
  using TextViewWithPlaceholder::TextViewWithPlaceholder;

  const PassthroughSubject<void>& escapedPressed() const { return escapedPressed_; }
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void cancelOperation(const std::any& sender) override;

private:
  PassthroughSubject<void> escapedPressed_;
  PassthroughSubject<bool> focusChange_;
};

// Text that acts as a button: drawn by the view itself, centred vertically and at most
// ten lines tall; a click publishes `pressed` as on the base view (a single click one
// double-click interval after release, a double click at once); under full keyboard
// access it shows the focus border while first responder.
class ClickMeTextView : public NSTextView {
public:
  explicit ClickMeTextView(NSRect frame = {});
  ClickMeTextView(NSRect frame, std::shared_ptr<NSTextContainer> container);
  explicit ClickMeTextView(const NSCoder& coder);

  // Kept for the owner; the view does not read it.
  std::shared_ptr<NSColor> focusBackgroundColor() const { return focusBackgroundColor_; }
  virtual void setFocusBackgroundColor(std::shared_ptr<NSColor> color);
  const PassthroughSubject<void>& pressed() const { return pressed_; }

  // Sends `pressed`; also the handler of the selector "takeAction".
  virtual void takeAction();
  virtual bool containsWindowPoint(NSPoint point) const;
  virtual void updateFocusBorder(bool focused);

  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void draw(NSRect dirtyRect) override;

private:
  void setDefaults();

  std::shared_ptr<NSColor> focusBackgroundColor_;
  PassthroughSubject<void> pressed_;
};
