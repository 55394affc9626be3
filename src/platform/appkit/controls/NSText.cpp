#include "platform/appkit/controls/NSText.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Key codes of the letters of the editing shortcuts.
constexpr std::uint16_t keyA = 0, keyX = 7, keyC = 8, keyV = 9;
constexpr std::uint16_t keyHome = 115, keyForwardDelete = 117, keyEnd = 119;

// The command a key-down stands for, or none for typed text.
std::string commandFor(const NSEvent& event)
{
  const auto flags = event.modifierFlags();
  const bool shift = flags.contains(NSEventModifierFlags::shift);
  const bool command = flags.contains(NSEventModifierFlags::command);
  switch (event.keyCode()) {
  case NSKeyCode::returnKey:
  case NSKeyCode::keypadEnter:
    return flags.contains(NSEventModifierFlags::control) ? "insertLineBreak:" : "insertNewline:";
  case NSKeyCode::escape:
    return "cancelOperation:";
  case NSKeyCode::tab:
    return shift ? "insertBacktab:" : "insertTab:";
  case NSKeyCode::leftArrow:
    return "moveLeft:";
  case NSKeyCode::rightArrow:
    return "moveRight:";
  case NSKeyCode::upArrow:
    return "moveUp:";
  case NSKeyCode::downArrow:
    return "moveDown:";
  case NSKeyCode::deleteKey:
    return "deleteBackward:";
  case keyForwardDelete:
    return "deleteForward:";
  case keyHome:
    return "moveToBeginningOfLine:";
  case keyEnd:
    return "moveToEndOfLine:";
  default:
    break;
  }
  if (command) {
    switch (event.keyCode()) {
    case keyA:
      return "selectAll:";
    case keyC:
      return "copy:";
    case keyX:
      return "cut:";
    case keyV:
      return "paste:";
    default:
      return "noop:";
    }
  }
  return {};
}

bool isTypedText(const std::string& characters)
{
  return !characters.empty() && std::none_of(characters.begin(), characters.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

Notification notification(const std::string& name, NSText& text)
{
  Notification note;
  note.name = name;
  note.object = text.shared_from_this();
  note.objectIdentity = dynamic_cast<const void*>(&text);
  return note;
}

} // namespace

bool NSTextDelegate::textShouldBeginEditing(NSText&) { return true; }
void NSTextDelegate::textDidBeginEditing(const Notification&) {}
void NSTextDelegate::textDidChange(const Notification&) {}
bool NSTextDelegate::textShouldEndEditing(NSText&) { return true; }
void NSTextDelegate::textDidEndEditing(const Notification&) {}
bool NSTextDelegate::textView(NSText&, const std::string&) { return false; }

NSText::NSText(NSRect frame) : NSView(frame)
{
  // The menu's edit items reach the text through the responder chain.
  addAction("copy:", &NSText::copy);
  addAction("cut:", &NSText::cut);
  addAction("paste:", &NSText::paste);
  addAction("selectAll:", &NSText::selectAll);
}

NSText::~NSText() = default;

void NSText::setString(std::string text)
{
  assertMainThread("NSText::setString");
  text_ = std::move(text);
  selection_ = {text_.size(), 0};
  textDidChangeVisibly();
  setNeedsDisplay(true);
}

std::size_t NSText::previousBoundary(std::size_t offset) const
{
  if (offset == 0)
    return 0;
  --offset;
  while (offset > 0 && isContinuationByte(static_cast<unsigned char>(text_[offset])))
    --offset;
  return offset;
}

std::size_t NSText::nextBoundary(std::size_t offset) const
{
  if (offset >= text_.size())
    return text_.size();
  ++offset;
  while (offset < text_.size() && isContinuationByte(static_cast<unsigned char>(text_[offset])))
    ++offset;
  return offset;
}

void NSText::setSelectedRange(NSRange range)
{
  auto snap = [this](std::size_t offset) {
    offset = std::min(offset, text_.size());
    while (offset > 0 && offset < text_.size() && isContinuationByte(static_cast<unsigned char>(text_[offset])))
      --offset;
    return offset;
  };
  const std::size_t start = snap(range.location);
  const std::size_t end = snap(std::max(range.location, std::min(range.upperBound(), text_.size())));
  selection_ = {start, std::max(end, start) - start};
  textDidChangeVisibly();
}

void NSText::selectAll(const std::any&)
{
  if (isSelectable())
    setSelectedRange({0, text_.size()});
}

void NSText::replaceSelection(const std::string& with)
{
  if (!editable_)
    return;
  auto delegate = delegate_.lock();
  if (!began_) {
    if (delegate && !delegate->textShouldBeginEditing(*this))
      return;
    began_ = true;
    tellEditing(NSTextDidBeginEditingNotification,
                [](NSTextDelegate& to, const Notification& note) { to.textDidBeginEditing(note); });
  }
  text_.replace(selection_.location, selection_.length, with);
  selection_ = {selection_.location + with.size(), 0};
  textDidChangeVisibly();
  setNeedsDisplay(true);
  tellEditing(NSTextDidChangeNotification, [](NSTextDelegate& to, const Notification& note) { to.textDidChange(note); });
}

void NSText::tellEditing(const std::string& name, const std::function<void(NSTextDelegate&, const Notification&)>& call,
                         long movement)
{
  auto self = shared_from_this(); // the delegate may drop the text
  Notification note = notification(name, *this);
  if (movement >= 0)
    note.userInfo[NSTextMovementUserInfoKey] = movement;
  if (auto delegate = delegate_.lock())
    call(*delegate, note);
  // A field editor's control posts its own notifications.
  if (!fieldEditor_)
    NotificationCenter::defaultCenter().post(name, NotificationObject(note.object, note.objectIdentity), note.userInfo);
}

void NSText::insertText(const std::string& text) { replaceSelection(text); }

void NSText::keyDown(const NSEvent& event) { interpretKeyEvents({event}); }

void NSText::interpretKeyEvents(const std::vector<NSEvent>& events)
{
  for (const auto& event : events) {
    if (event.type() != NSEventType::keyDown)
      continue;
    const std::string command = commandFor(event);
    if (!command.empty())
      doCommand(command);
    else if (isTypedText(event.characters()))
      insertText(event.characters());
  }
}

void NSText::doCommand(const std::string& selector)
{
  if (auto delegate = delegate_.lock(); delegate && delegate->textView(*this, selector))
    return;
  if (performTextCommand(selector))
    return;
  const std::any sender;
  if (selector == "deleteBackward:")
    deleteBackward(sender);
  else if (selector == "deleteForward:")
    deleteForward(sender);
  else if (selector == "moveLeft:")
    moveLeft(sender);
  else if (selector == "moveRight:")
    moveRight(sender);
  else if (selector == "moveUp:" || selector == "moveToBeginningOfLine:")
    moveToBeginningOfLine(sender);
  else if (selector == "moveDown:" || selector == "moveToEndOfLine:")
    moveToEndOfLine(sender);
  else if (selector == "selectAll:")
    selectAll(sender);
  else if (selector == "copy:")
    copy(sender);
  else if (selector == "cut:")
    cut(sender);
  else if (selector == "paste:")
    paste(sender);
  else if (selector != "noop:")
    unhandledCommand(selector);
}

void NSText::unhandledCommand(const std::string& selector) { NSResponder::doCommand(selector); }

std::optional<bool> NSText::validateMenuItem(NSMenuItem& item)
{
  const std::string& action = item.action();
  if (action == "copy:")
    return isSelectable() && selection_.length > 0;
  if (action == "cut:")
    return editable_ && selection_.length > 0;
  if (action == "paste:")
    return editable_ && NSPasteboard::general()->string(NSPasteboardType::string).has_value();
  if (action == "selectAll:")
    return isSelectable();
  return NSView::validateMenuItem(item);
}

void NSText::deleteBackward(const std::any&)
{
  if (selection_.length == 0) {
    if (selection_.location == 0)
      return;
    const std::size_t start = previousBoundary(selection_.location);
    selection_ = {start, selection_.location - start};
  }
  replaceSelection({});
}

void NSText::deleteForward(const std::any&)
{
  if (selection_.length == 0) {
    if (selection_.location >= text_.size())
      return;
    selection_.length = nextBoundary(selection_.location) - selection_.location;
  }
  replaceSelection({});
}

void NSText::moveLeft(const std::any&)
{
  const std::size_t to = selection_.length ? selection_.location : previousBoundary(selection_.location);
  setSelectedRange({to, 0});
}

void NSText::moveRight(const std::any&)
{
  const std::size_t to = selection_.length ? selection_.upperBound() : nextBoundary(selection_.location);
  setSelectedRange({to, 0});
}

void NSText::moveToBeginningOfLine(const std::any&) { setSelectedRange({0, 0}); }

void NSText::moveToEndOfLine(const std::any&) { setSelectedRange({text_.size(), 0}); }

void NSText::copy(const std::any&)
{
  if (selection_.length == 0)
    return;
  auto pasteboard = NSPasteboard::general();
  pasteboard->clearContents();
  pasteboard->setString(text_.substr(selection_.location, selection_.length), NSPasteboardType::string);
}

void NSText::cut(const std::any& sender)
{
  if (selection_.length == 0 || !editable_)
    return;
  copy(sender);
  replaceSelection({});
}

void NSText::paste(const std::any&)
{
  auto text = NSPasteboard::general()->string(NSPasteboardType::string);
  if (!text)
    return;
  // A one-line field takes the first line of what was copied.
  if (fieldEditor_)
    text = text->substr(0, text->find_first_of("\r\n"));
  replaceSelection(*text);
}
