#pragma once

#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/controls/NSText.h"
#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/foundation/Notification.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSColor;
class NSTextFieldDelegate;
namespace detail {
class FieldEditor;
}

// A label or a one-line entry field.
//
// Editing: becoming first responder starts a field editor at the cell's title
// rectangle with the text selected, and tells the delegate nothing; the delegate hears
// of the edit from its first change on (see NSControlTextEditingDelegate). Key events
// reach the field's keyDown first, which hands them to the editor while it edits.
//   - Return that the delegate does not handle: editing ends (currentEditor() becomes
//     none), controlTextDidEndEditing with the return movement, the action is sent,
//     and editing begins again with the text selected.
//   - Tab and Shift-Tab end editing and move to the next or previous key view.
//   - Escape that the delegate does not handle goes on up the responder chain (to a
//     window's Escape button).
//   - Losing first responder ends editing without the action, unless
//     sendsActionOnEndEditing; a delegate that refuses to end editing keeps the field
//     first responder.
class NSTextField : public NSControl, public NSTextDelegate {
public:
  explicit NSTextField(NSRect frame = {});
  explicit NSTextField(const NSCoder& coder);
  ~NSTextField() override;

  // Static text: not editable or selectable, no bezel or background, sized to fit.
  static std::shared_ptr<NSTextField> labelWithString(const std::string& string);
  // Static text that wraps (and can be selected).
  static std::shared_ptr<NSTextField> wrappingLabelWithString(const std::string& string);

  std::shared_ptr<NSTextFieldCell> textFieldCell() const { return textCell_; }
  void setCell(std::shared_ptr<NSCell> cell) override;

  // Setting the text while the field edits replaces the editor's text as well.
  void setStringValue(std::string value) override;
  void setAttributedStringValue(NSAttributedString value) override;
  std::optional<std::string> placeholderString() const { return textCell_->placeholderString(); }
  void setPlaceholderString(std::optional<std::string> placeholder);
  std::optional<NSAttributedString> placeholderAttributedString() const
  {
    return textCell_->placeholderAttributedString();
  }
  void setPlaceholderAttributedString(std::optional<NSAttributedString> placeholder);
  bool isEditable() const { return textCell_->isEditable(); }
  void setEditable(bool editable);
  bool isSelectable() const { return textCell_->isSelectable(); }
  void setSelectable(bool selectable);
  bool isBordered() const { return textCell_->isBordered(); }
  void setBordered(bool bordered) { textCell_->setBordered(bordered); }
  bool isBezeled() const { return textCell_->isBezeled(); }
  void setBezeled(bool bezeled) { textCell_->setBezeled(bezeled); }
  NSTextFieldBezelStyle bezelStyle() const { return textCell_->bezelStyle(); }
  void setBezelStyle(NSTextFieldBezelStyle style) { textCell_->setBezelStyle(style); }
  bool drawsBackground() const { return textCell_->drawsBackground(); }
  void setDrawsBackground(bool draws) { textCell_->setDrawsBackground(draws); }
  std::shared_ptr<NSColor> backgroundColor() const { return textCell_->backgroundColor(); }
  void setBackgroundColor(std::shared_ptr<NSColor> color) { textCell_->setBackgroundColor(std::move(color)); }
  std::shared_ptr<NSColor> textColor() const { return textCell_->textColor(); }
  void setTextColor(std::shared_ptr<NSColor> color);
  long maximumNumberOfLines() const { return textCell_->maximumNumberOfLines(); }
  void setMaximumNumberOfLines(long lines);
  // The width at which a wrapping field's intrinsic height is measured (0: its frame's).
  CGFloat preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(CGFloat width);
  bool sendsActionOnEndEditing() const { return sendsActionOnEndEditing_; }
  void setSendsActionOnEndEditing(bool sends) { sendsActionOnEndEditing_ = sends; }

  std::shared_ptr<NSTextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSTextFieldDelegate>& delegate) { delegate_ = delegate; }

  std::shared_ptr<NSText> currentEditor() const override;
  // While the field edits, it answers the edit actions (copy:, cut:, paste:,
  // selectAll:) for its editor, which validates them.
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;
  // Makes the field first responder (or, when it is already, starts editing again)
  // with all of its text selected.
  void selectText(const std::any& sender);

  // Called after the hidden flag of any text field changed, for the kit's rule that
  // hidden fields leave accessibility. Cleared before each test.
  static void setHiddenHook(std::function<void(NSTextField&, bool hidden)> hook);
  void setHidden(bool hidden) override;

  // Disabling the field while it edits gives up first responder, which ends the edit.
  void setEnabled(bool enabled) override;
  bool acceptsFirstResponder() const override;
  // A label that can be selected, not typed in.
  bool takesKeysOnlyToSelect() const override { return !isEditable(); }
  // A plain label is part of its window's ground.
  bool mouseDownCanMoveWindow() const override { return !isEditable() && !isSelectable(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  NSSize intrinsicContentSize() const override;
  void setFrame(NSRect frame) override;
  // As on the platform: a cell's title rectangle is measured down from the top.
  bool isFlipped() const override { return true; }

  // The field editor's delegate: these turn into the control's delegate calls and
  // notifications (textDidChange also runs for subclasses that override it).
  bool textShouldBeginEditing(NSText& text) override;
  void textDidBeginEditing(const Notification& notification) override;
  void textDidChange(const Notification& notification) override;
  bool textShouldEndEditing(NSText& text) override;
  void textDidEndEditing(const Notification& notification) override;
  bool textView(NSText& textView, const std::string& doCommandBy) override;

  // Accessibility: a text field when editable, static text otherwise; the value is the text.
  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;
  std::optional<std::string> accessibilityPlaceholderValue() const override
  {
    auto placeholder = placeholderString();
    if (!placeholder)
      if (auto attributed = placeholderAttributedString())
        placeholder = attributed->string();
    return placeholder;
  }

protected:
  // A subclass's field with its own kind of cell, set up as a plain field's.
  NSTextField(NSRect frame, std::shared_ptr<NSTextFieldCell> cell);

private:
  friend class detail::FieldEditor;

  void beginEditing(bool selectAll);
  // False when the delegate keeps editing going.
  bool endEditing(NSTextMovement movement);
  // The field editor met a command it does not take itself.
  void editorCommand(const std::string& selector);
  Notification controlNotification(const std::string& name, const Notification& fromEditor) const;

  std::shared_ptr<NSTextFieldCell> textCell_;
  std::weak_ptr<NSTextFieldDelegate> delegate_;
  std::shared_ptr<detail::FieldEditor> editor_;
  CGFloat preferredMaxLayoutWidth_ = 0;
  bool sendsActionOnEndEditing_ = false;
  bool refocusing_ = false;
};
