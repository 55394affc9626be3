#pragma once

#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

class NSColor;
class NSFont;
class NSText;
struct Notification;

// Text movements that end an edit, as raw values of the platform.
enum class NSTextMovement : long { other = 0, returnMovement = 0x10, tab = 0x11, backtab = 0x12, cancel = 0x17 };

inline const std::string NSTextDidBeginEditingNotification = "NSTextDidBeginEditingNotification";
inline const std::string NSTextDidChangeNotification = "NSTextDidChangeNotification";
inline const std::string NSTextDidEndEditingNotification = "NSTextDidEndEditingNotification";
// User-info key of the end notification: the NSTextMovement as a long.
inline const std::string NSTextMovementUserInfoKey = "NSTextMovement";

// The notifications' object is the text as a std::shared_ptr<NSObject>.
class NSTextDelegate {
public:
  virtual ~NSTextDelegate() = default;
  // Asked before the first change of an edit is applied; false drops the change.
  virtual bool textShouldBeginEditing(NSText& text);
  virtual void textDidBeginEditing(const Notification& notification);
  // Every change the user makes, none made by code.
  virtual void textDidChange(const Notification& notification);
  virtual bool textShouldEndEditing(NSText& text);
  virtual void textDidEndEditing(const Notification& notification);
  // Offered every key command ("insertNewline:", "cancelOperation:", "moveLeft:", ...)
  // before the text acts on it; true means handled.
  virtual bool textView(NSText& textView, const std::string& doCommandBy);
};

// Editable text in a view: a text and a selection, both counted in bytes of UTF-8,
// changed by key commands and typing. Changes the user makes ask and tell the
// delegate; changes by code do not. The text field's field editor is one.
class NSText : public NSView {
public:
  explicit NSText(NSRect frame = {});
  ~NSText() override;

  std::string string() const { return text_; }
  // By code: no delegate calls. The selection moves to the end.
  void setString(std::string text);
  NSRange selectedRange() const { return selection_; }
  // Clamped to the text; ends inside a character move to its start.
  void setSelectedRange(NSRange range);
  void selectAll(const std::any& sender);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isSelectable() const { return selectable_ || editable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isFieldEditor() const { return fieldEditor_; }
  void setFieldEditor(bool fieldEditor) { fieldEditor_ = fieldEditor; }
  std::shared_ptr<NSFont> font() const { return font_; }
  virtual void setFont(std::shared_ptr<NSFont> font) { font_ = std::move(font); }
  std::shared_ptr<NSColor> textColor() const { return textColor_; }
  virtual void setTextColor(std::shared_ptr<NSColor> color) { textColor_ = std::move(color); }
  NSTextAlignment alignment() const { return alignment_; }
  virtual void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }

  std::shared_ptr<NSTextDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSTextDelegate>& delegate) { delegate_ = delegate; }

  // Whether the user changed the text since editing began (the delegate was told).
  bool didBeginEditing() const { return began_; }
  void resetEditingSession() { began_ = false; }

  // Typing: replaces the selection, through the delegate.
  virtual void insertText(const std::string& text);
  // Runs a key command: offered to the delegate, then the text's own.
  void doCommand(const std::string& selector) override;

  // Key-downs become commands or typed text.
  void keyDown(const NSEvent& event) override;
  void interpretKeyEvents(const std::vector<NSEvent>& events) override;
  bool acceptsFirstResponder() const override { return !fieldEditor_ && isSelectable(); }
  // The edit actions copy:, cut:, paste: and selectAll: are the text's own in the
  // responder chain: Copy needs a selection, Cut a selection of editable text, Paste
  // editable text and a text on the pasteboard, Select All a selectable text.
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // The text's own commands.
  virtual void deleteBackward(const std::any& sender);
  virtual void deleteForward(const std::any& sender);
  virtual void moveLeft(const std::any& sender);
  virtual void moveRight(const std::any& sender);
  virtual void moveToBeginningOfLine(const std::any& sender);
  virtual void moveToEndOfLine(const std::any& sender);
  virtual void copy(const std::any& sender);
  virtual void cut(const std::any& sender);
  virtual void paste(const std::any& sender);

protected:
  // A command the delegate left, before the text's own: true when the subclass took it
  // (a text view's newlines, tabs and line moves).
  virtual bool performTextCommand(const std::string&) { return false; }
  // Commands that the text did not take: a field editor ends editing through these.
  virtual void unhandledCommand(const std::string& selector);
  // Tells the delegate and, for a text that is no field editor, the default centre.
  void tellEditing(const std::string& name, const std::function<void(NSTextDelegate&, const Notification&)>& call,
                   long movement = -1);
  // The text or the selection changed (by code or by the user): views show it.
  virtual void textDidChangeVisibly() {}

private:
  void replaceSelection(const std::string& with);
  std::size_t previousBoundary(std::size_t offset) const;
  std::size_t nextBoundary(std::size_t offset) const;

  std::string text_;
  NSRange selection_;
  bool editable_ = true;
  bool selectable_ = true;
  bool fieldEditor_ = false;
  bool began_ = false;
  std::shared_ptr<NSFont> font_;
  std::shared_ptr<NSColor> textColor_;
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  std::weak_ptr<NSTextDelegate> delegate_;
};
