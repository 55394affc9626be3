#pragma once

#include "platform/foundation/NSObject.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSEvent;
class NSMenuItem;

// A link of the responder chain. Event methods pass the event on to nextResponder
// unless overridden; an unhandled key-down at the end of the chain is dropped
// without a beep.
class NSResponder : public NSObject {
public:
  virtual std::shared_ptr<NSResponder> nextResponder() const { return nextResponder_.lock(); }
  virtual void setNextResponder(const std::shared_ptr<NSResponder>& responder) { nextResponder_ = responder; }

  virtual bool acceptsFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }

  virtual void mouseDown(const NSEvent& event);
  virtual void mouseUp(const NSEvent& event);
  virtual void mouseDragged(const NSEvent& event);
  virtual void mouseMoved(const NSEvent& event);
  virtual void mouseEntered(const NSEvent& event);
  virtual void mouseExited(const NSEvent& event);
  virtual void rightMouseDown(const NSEvent& event);
  virtual void rightMouseUp(const NSEvent& event);
  virtual void rightMouseDragged(const NSEvent& event);
  // The middle, back and forward buttons (NSEvent.buttonNumber 2, 3, 4).
  virtual void otherMouseDown(const NSEvent& event);
  virtual void otherMouseUp(const NSEvent& event);
  virtual void otherMouseDragged(const NSEvent& event);
  virtual void scrollWheel(const NSEvent& event);
  virtual void magnify(const NSEvent& event);
  virtual void keyDown(const NSEvent& event);
  virtual void keyUp(const NSEvent& event);
  virtual void cursorUpdate(const NSEvent& event);

  // Standard commands, reached through interpretKeyEvents and doCommand.
  virtual void cancelOperation(const std::any& sender);
  virtual void insertTab(const std::any& sender);
  virtual void insertBacktab(const std::any& sender);
  virtual void insertNewline(const std::any& sender);

  // Turns Tab, Shift-Tab, Return and Escape into their commands; other keys do nothing.
  virtual void interpretKeyEvents(const std::vector<NSEvent>& events);
  // Runs the command here when this responder answers it, else further up the chain.
  virtual void doCommand(const std::string& selector);
  // None means "not implemented", so that validation can tell a responder that does
  // not validate from one that disables. The validator may change the item's title,
  // state and hidden flag.
  virtual std::optional<bool> validateMenuItem(NSMenuItem& item);
  // Performs the action here or at the first responder up the chain that answers it.
  virtual bool tryToPerform(const std::string& selector, const std::any& with);
  virtual void noResponder(const std::string& selector);

private:
  std::weak_ptr<NSResponder> nextResponder_;
};
