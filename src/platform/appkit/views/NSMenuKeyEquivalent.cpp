#include "platform/appkit/views/NSMenu.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"

#include <array>
#include <cctype>

namespace {

const NSEventModifierFlags relevantModifiers{NSEventModifierFlags::shift.rawValue |
                                             NSEventModifierFlags::control.rawValue |
                                             NSEventModifierFlags::option.rawValue |
                                             NSEventModifierFlags::command.rawValue};

unsigned relevant(NSEventModifierFlags flags) { return flags.rawValue & relevantModifiers.rawValue; }

// The character a key code types without modifiers on a US layout. The desktop hands
// control characters as the text of Ctrl combinations, so the key code decides then.
char baseCharacter(std::uint16_t keyCode)
{
  static constexpr std::array<char, 51> table = {
      'a', 's', 'd', 'f', 'h', 'g', 'z', 'x', 'c', 'v', 0,   'b', 'q', 'w', 'e', 'r', 'y',
      't', '1', '2', '3', '4', '6', '5', '=', '9', '7', '-', '8', '0', ']', 'o', 'u', '[',
      'i', 'p', 0,   'l', 'j', '\'', 'k', ';', '\\', ',', '/', 'n', 'm', '.', 0,   0,   '`'};
  return keyCode < table.size() ? table[keyCode] : 0;
}

bool matches(const NSMenuItem& item, const NSEvent& event)
{
  std::string key = item.keyEquivalent();
  if (key.empty())
    return false;
  unsigned mask = relevant(item.keyEquivalentModifierMask());
  if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]))) {
    mask |= NSEventModifierFlags::shift.rawValue;
    key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
  }
  const unsigned pressed = relevant(event.modifierFlags());
  if (key == "\r")
    return pressed == mask &&
           (event.keyCode() == NSKeyCode::returnKey || event.keyCode() == NSKeyCode::keypadEnter);
  if (key == "\x1b")
    return pressed == mask && event.keyCode() == NSKeyCode::escape;
  std::string typed = event.charactersIgnoringModifiers();
  for (auto& c : typed)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  if (pressed == mask && (typed == key || (key.size() == 1 && baseCharacter(event.keyCode()) == key[0])))
    return true;
  // A character that needs Shift ("?") matches with it, though the item does not say so.
  const bool letter = key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
  return !letter && typed == key && (pressed & ~NSEventModifierFlags::shift.rawValue) == mask;
}

} // namespace

bool NSMenu::performKeyEquivalent(const NSEvent& event)
{
  assertMainThread("NSMenu::performKeyEquivalent");
  if (event.type() != NSEventType::keyDown)
    return false;
  // A validator may change the menu it validates.
  const auto items = items_;
  for (const auto& item : items) {
    if (item->isSeparatorItem() || item->menu_.lock().get() != this)
      continue;
    if (auto submenu = item->submenu()) {
      if (!item->isHidden() && submenu->performKeyEquivalent(event))
        return true;
      continue;
    }
    if (!matches(*item, event))
      continue;
    if (autoenablesItems_)
      validate(*item, ownedByPopUpButton_);
    // Another item with the same equivalent may be the one that applies now.
    if (item->isHidden() || !item->isEnabled())
      continue;
    performAction(item);
    return true;
  }
  return false;
}
