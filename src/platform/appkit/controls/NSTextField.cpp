#include "platform/appkit/controls/NSTextField.h"

#include "platform/appkit/controls/NSTextFieldDelegate.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/FieldEditor.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestHooks.h"

#include <algorithm>
#include <iterator>

namespace {

// The attributed placeholder's colour, for the editor to show the placeholder in.
std::shared_ptr<NSColor> placeholderColor(const NSTextFieldCell& cell)
{
  const auto& styled = cell.placeholderAttributedString();
  if (!styled || styled->length() == 0)
    return nullptr;
  const auto color = styled->attribute(NSAttributedString::Key::foregroundColor, 0);
  const auto* value = std::any_cast<std::shared_ptr<NSColor>>(&color);
  return value ? *value : nullptr;
}

std::function<void(NSTextField&, bool)>& hiddenHook()
{
  static auto& hook = TestHooks::clearedBeforeEachTest(*new std::function<void(NSTextField&, bool)>);
  return hook;
}

const char* const editActions[] = {"copy:", "cut:", "paste:", "selectAll:"};

} // namespace

NSTextField::NSTextField(NSRect frame) : NSTextField(frame, std::make_shared<NSTextFieldCell>()) {}

NSTextField::NSTextField(NSRect frame, std::shared_ptr<NSTextFieldCell> textCell)
    : NSControl(frame, std::move(textCell))
{
  textCell_ = std::static_pointer_cast<NSTextFieldCell>(cell());
  textCell_->setEditable(true);
  textCell_->setSelectable(true);
  textCell_->setBezeled(true);
  textCell_->setDrawsBackground(true);
  textCell_->setScrollable(true);
}

NSTextField::NSTextField(const NSCoder&) : NSTextField(NSZeroRect) {}

NSTextField::~NSTextField() = default;

std::shared_ptr<NSTextField> NSTextField::labelWithString(const std::string& string)
{
  auto label = make<NSTextField>();
  label->setEditable(false);
  label->setSelectable(false);
  label->setBezeled(false);
  label->setBordered(false);
  label->setDrawsBackground(false);
  label->setLineBreakMode(NSLineBreakMode::byClipping);
  label->setStringValue(string);
  label->setFrameSize(label->intrinsicContentSize());
  return label;
}

std::shared_ptr<NSTextField> NSTextField::wrappingLabelWithString(const std::string& string)
{
  auto label = labelWithString(string);
  label->setSelectable(true);
  label->textCell_->setWraps(true);
  label->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  return label;
}

void NSTextField::setCell(std::shared_ptr<NSCell> cell)
{
  auto textCell = std::dynamic_pointer_cast<NSTextFieldCell>(cell);
  if (!textCell)
    return;
  textCell_ = textCell;
  NSControl::setCell(std::move(cell));
}

void NSTextField::setStringValue(std::string value)
{
  textCell_->setStringValue(value);
  if (editor_)
    editor_->setString(std::move(value));
}

void NSTextField::setAttributedStringValue(NSAttributedString value)
{
  if (editor_)
    editor_->setString(value.string());
  textCell_->setAttributedStringValue(std::move(value));
}

void NSTextField::setPlaceholderString(std::optional<std::string> placeholder)
{
  textCell_->setPlaceholderString(std::move(placeholder));
  if (editor_)
    editor_->setPlaceholder(textCell_->placeholderString().value_or(""), placeholderColor(*textCell_));
}

void NSTextField::setPlaceholderAttributedString(std::optional<NSAttributedString> placeholder)
{
  textCell_->setPlaceholderAttributedString(std::move(placeholder));
  if (editor_)
    editor_->setPlaceholder(textCell_->placeholderString().value_or(""), placeholderColor(*textCell_));
}

void NSTextField::setEditable(bool editable)
{
  textCell_->setEditable(editable);
  if (editor_)
    editor_->setEditable(editable);
}

void NSTextField::setSelectable(bool selectable) { textCell_->setSelectable(selectable); }

void NSTextField::setTextColor(std::shared_ptr<NSColor> color)
{
  textCell_->setTextColor(std::move(color));
  if (editor_)
    editor_->setTextColor(textCell_->textColor());
}

void NSTextField::setMaximumNumberOfLines(long lines)
{
  textCell_->setMaximumNumberOfLines(lines);
  invalidateIntrinsicContentSize();
}

void NSTextField::setPreferredMaxLayoutWidth(CGFloat width)
{
  preferredMaxLayoutWidth_ = width;
  invalidateIntrinsicContentSize();
}

std::shared_ptr<NSText> NSTextField::currentEditor() const { return editor_; }

std::optional<bool> NSTextField::validateMenuItem(NSMenuItem& item)
{
  if (auto editor = editor_; editor && std::find(std::begin(editActions), std::end(editActions), item.action()) !=
                                          std::end(editActions))
    return editor->validateMenuItem(item);
  return NSControl::validateMenuItem(item);
}

void NSTextField::selectText(const std::any&)
{
  auto window = this->window();
  if (!window || !isSelectable())
    return;
  // Taking the keys selects nothing in a label; asked to select, it selects all.
  if (window->firstResponder().get() != this)
    window->makeFirstResponder(std::static_pointer_cast<NSTextField>(shared_from_this()));
  if (window->firstResponder().get() != this)
    return;
  if (editor_)
    editor_->selectAll({});
  else
    beginEditing(true);
}

void NSTextField::setHiddenHook(std::function<void(NSTextField&, bool)> hook) { hiddenHook() = std::move(hook); }

void NSTextField::setHidden(bool hidden)
{
  const bool changed = hidden != isHidden();
  NSControl::setHidden(hidden);
  if (changed && hiddenHook())
    hiddenHook()(*this, hidden);
}

// Editing

void NSTextField::setEnabled(bool enabled)
{
  NSControl::setEnabled(enabled);
  if (enabled || !editor_)
    return;
  if (auto window = this->window(); window && window->firstResponder().get() == this)
    window->makeFirstResponder(nullptr);
}

bool NSTextField::acceptsFirstResponder() const
{
  return isEnabled() && !refusesFirstResponder() && isSelectable();
}

bool NSTextField::becomeFirstResponder()
{
  NSControl::becomeFirstResponder();
  // A field one types in takes the keys with its whole text selected; a label that can
  // only be selected shows its text as it was drawn, with nothing selected.
  beginEditing(isEditable());
  return true;
}

bool NSTextField::resignFirstResponder()
{
  if (!endEditing(NSTextMovement::other))
    return false;
  return NSControl::resignFirstResponder();
}

void NSTextField::beginEditing(bool selectAll)
{
  if (editor_ || !isSelectable() || !isEnabled())
    return;
  auto self = std::static_pointer_cast<NSTextField>(shared_from_this());
  editor_ = make<detail::FieldEditor>(self);
  editor_->setFieldEditor(true);
  editor_->setEditable(isEditable());
  editor_->setTextColor(textCell_->textColor());
  editor_->setPlaceholder(textCell_->placeholderString().value_or(""), placeholderColor(*textCell_));
  editor_->setDelegate(std::static_pointer_cast<NSTextDelegate>(self));
  const NSRect frame = textCell_->titleRect(bounds());
  const long length = long(stringValue().size());
  // Nothing selected: the caret at the end of what one types in, at the start of a label.
  const long caret = isEditable() ? length : 0;
  textCell_->select(frame, *this, *editor_, self, selectAll ? 0 : caret, selectAll ? length : 0);
  editor_->takeLiveFocus();
  setNeedsDisplay(true);
  // While it edits, the field (the first responder) answers the edit actions for its
  // editor, so that the menu's edit items find it.
  for (const char* action : editActions)
    addAction(action, [this, action](const std::any& sender) {
      if (auto editor = editor_)
        editor->perform(action, sender);
    });
}

bool NSTextField::endEditing(NSTextMovement movement)
{
  if (!editor_)
    return true;
  auto editor = editor_;
  if (editor->didBeginEditing() && !textShouldEndEditing(*editor))
    return false;
  editor_.reset();
  for (const char* action : editActions)
    removeAction(action);
  textCell_->endEditing(*editor);
  setNeedsDisplay(true);
  Notification ended;
  ended.name = NSTextDidEndEditingNotification;
  ended.object = std::static_pointer_cast<NSObject>(editor);
  ended.objectIdentity = editor.get();
  ended.userInfo[NSTextMovementUserInfoKey] = long(movement);
  textDidEndEditing(ended);
  if (movement != NSTextMovement::returnMovement && sendsActionOnEndEditing_)
    sendAction(action(), target());
  return true;
}

void NSTextField::editorCommand(const std::string& selector)
{
  auto self = shared_from_this(); // the action may release the field's last owner
  auto window = this->window();
  auto stillFirst = [&] { return window && window->firstResponder().get() == this; };
  if (selector == "insertNewline:" || selector == "insertLineBreak:") {
    if (!endEditing(NSTextMovement::returnMovement))
      return;
    sendAction(action(), target());
    if (stillFirst() && !isHiddenOrHasHiddenAncestor())
      beginEditing(true);
  } else if (selector == "insertTab:" || selector == "insertBacktab:") {
    const bool forward = selector == "insertTab:";
    if (!endEditing(forward ? NSTextMovement::tab : NSTextMovement::backtab))
      return;
    if (window) {
      auto me = std::static_pointer_cast<NSView>(self);
      if (forward)
        window->selectKeyViewFollowingView(me);
      else
        window->selectKeyViewPrecedingView(me);
    }
    // The loop led back here (no other key view): edit again.
    if (stillFirst())
      beginEditing(true);
  } else if (selector == "cancelOperation:") {
    if (const NSEvent* event = NSEvent::currentEvent(); event && event->type() == NSEventType::keyDown)
      NSControl::keyDown(*event);
    else if (auto next = nextResponder())
      next->cancelOperation(self);
  } else if (auto next = nextResponder()) {
    next->doCommand(selector);
  }
}

void NSTextField::keyDown(const NSEvent& event)
{
  if (editor_)
    editor_->keyDown(event);
  else
    NSControl::keyDown(event);
}

void NSTextField::mouseDown(const NSEvent& event)
{
  if (editor_)
    editor_->mouseDown(event);
  else if (!isSelectable())
    NSControl::mouseDown(event);
}

void NSTextField::mouseDragged(const NSEvent& event)
{
  if (editor_)
    editor_->mouseDragged(event);
  else if (!isSelectable())
    NSControl::mouseDragged(event);
}

void NSTextField::mouseUp(const NSEvent& event)
{
  if (!editor_ && !isSelectable())
    NSControl::mouseUp(event);
}

NSSize NSTextField::intrinsicContentSize() const
{
  if (!textCell_->wraps())
    return textCell_->cellSize();
  const CGFloat width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : frame().width();
  if (width <= 0)
    return textCell_->cellSize();
  const NSSize size = textCell_->cellSize(NSRect(0, 0, width, 0));
  // The one-line width is laid out only where it counts.
  if (preferredMaxLayoutWidth_ <= 0)
    return {NSViewNoIntrinsicMetric, size.height};
  return {std::min(textCell_->cellSize().width, width), size.height};
}

void NSTextField::setFrame(NSRect frame)
{
  const bool widthChanged = frame.width() != this->frame().width();
  NSControl::setFrame(frame);
  if (editor_)
    editor_->setFrame(textCell_->titleRect(bounds()));
  if (widthChanged && textCell_->wraps() && preferredMaxLayoutWidth_ <= 0)
    invalidateIntrinsicContentSize();
}

// The field editor's delegate

Notification NSTextField::controlNotification(const std::string& name, const Notification& fromEditor) const
{
  Notification note;
  note.name = name;
  note.object = std::const_pointer_cast<NSObject>(shared_from_this());
  note.objectIdentity = static_cast<const NSObject*>(this);
  note.userInfo = fromEditor.userInfo;
  note.userInfo[NSFieldEditorUserInfoKey] = fromEditor.object;
  return note;
}

namespace {
void post(const Notification& note)
{
  NotificationCenter::defaultCenter().post(note.name, NotificationObject(note.object, note.objectIdentity), note.userInfo);
}
} // namespace

bool NSTextField::textShouldBeginEditing(NSText& text)
{
  auto delegate = delegate_.lock();
  return !delegate || delegate->controlTextShouldBeginEditing(*this, text);
}

void NSTextField::textDidBeginEditing(const Notification& notification)
{
  const Notification note = controlNotification(NSControlTextDidBeginEditingNotification, notification);
  if (auto delegate = delegate_.lock())
    delegate->controlTextDidBeginEditing(note);
  post(note);
}

void NSTextField::textDidChange(const Notification& notification)
{
  if (editor_)
    textCell_->setStringValue(editor_->string());
  const Notification note = controlNotification(NSControlTextDidChangeNotification, notification);
  if (auto delegate = delegate_.lock())
    delegate->controlTextDidChange(note);
  post(note);
}

bool NSTextField::textShouldEndEditing(NSText& text)
{
  auto delegate = delegate_.lock();
  return !delegate || delegate->controlTextShouldEndEditing(*this, text);
}

void NSTextField::textDidEndEditing(const Notification& notification)
{
  const Notification note = controlNotification(NSControlTextDidEndEditingNotification, notification);
  if (auto delegate = delegate_.lock())
    delegate->controlTextDidEndEditing(note);
  post(note);
}

bool NSTextField::textView(NSText& textView, const std::string& doCommandBy)
{
  auto delegate = delegate_.lock();
  return delegate && delegate->control(*this, textView, doCommandBy);
}

// Accessibility

NSAccessibilityRole NSTextField::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return isEditable() ? NSAccessibilityTextFieldRole : NSAccessibilityStaticTextRole;
}

std::any NSTextField::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  return stringValue();
}
