#include "platform/appkit/views/NSResponder.h"

#include "platform/appkit/views/NSEvent.h"

#define PASS_ON(method, argument)                                                                                  \
  void NSResponder::method(const NSEvent& argument)                                                                \
  {                                                                                                                \
    if (auto next = nextResponder())                                                                               \
      next->method(argument);                                                                                      \
  }

PASS_ON(mouseDown, event)
PASS_ON(mouseUp, event)
PASS_ON(mouseDragged, event)
PASS_ON(mouseMoved, event)
PASS_ON(mouseEntered, event)
PASS_ON(mouseExited, event)
PASS_ON(rightMouseDown, event)
PASS_ON(rightMouseUp, event)
PASS_ON(rightMouseDragged, event)
PASS_ON(otherMouseDown, event)
PASS_ON(otherMouseUp, event)
PASS_ON(otherMouseDragged, event)
PASS_ON(scrollWheel, event)
PASS_ON(magnify, event)
PASS_ON(keyDown, event)
PASS_ON(keyUp, event)
PASS_ON(cursorUpdate, event)
#undef PASS_ON

void NSResponder::cancelOperation(const std::any& sender)
{
  if (auto next = nextResponder())
    next->cancelOperation(sender);
}

void NSResponder::insertTab(const std::any& sender)
{
  if (auto next = nextResponder())
    next->insertTab(sender);
}

void NSResponder::insertBacktab(const std::any& sender)
{
  if (auto next = nextResponder())
    next->insertBacktab(sender);
}

void NSResponder::insertNewline(const std::any& sender)
{
  if (auto next = nextResponder())
    next->insertNewline(sender);
}

void NSResponder::interpretKeyEvents(const std::vector<NSEvent>& events)
{
  for (const auto& event : events) {
    if (event.type() != NSEventType::keyDown)
      continue;
    switch (event.keyCode()) {
    case NSKeyCode::tab:
      doCommand(event.modifierFlags().contains(NSEventModifierFlags::shift) ? "insertBacktab:" : "insertTab:");
      break;
    case NSKeyCode::returnKey:
    case NSKeyCode::keypadEnter:
      doCommand("insertNewline:");
      break;
    case NSKeyCode::escape:
      doCommand("cancelOperation:");
      break;
    default:
      break;
    }
  }
}

void NSResponder::doCommand(const std::string& selector)
{
  if (perform(selector, std::any()))
    return;
  const std::any sender;
  if (selector == "insertTab:")
    insertTab(sender);
  else if (selector == "insertBacktab:")
    insertBacktab(sender);
  else if (selector == "insertNewline:")
    insertNewline(sender);
  else if (selector == "cancelOperation:")
    cancelOperation(sender);
  else if (auto next = nextResponder())
    next->doCommand(selector);
}

std::optional<bool> NSResponder::validateMenuItem(NSMenuItem&) { return std::nullopt; }

bool NSResponder::tryToPerform(const std::string& selector, const std::any& with)
{
  if (perform(selector, with))
    return true;
  auto next = nextResponder();
  return next && next->tryToPerform(selector, with);
}

void NSResponder::noResponder(const std::string&) {}
