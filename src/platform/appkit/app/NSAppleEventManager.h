#pragma once

#include "platform/appkit/app/NSAppleEventDescriptor.h"

#include <memory>
#include <string>

// What a handler's selector receives (its std::any holds one): the event and the
// reply, which nothing reads.
struct NSAppleEventHandlerArguments {
  std::shared_ptr<NSAppleEventDescriptor> event;
  std::shared_ptr<NSAppleEventDescriptor> replyEvent;
};

// Routes the application's Apple events (open documents, get URL) to the handler
// installed for their class and ID. The handler is held weakly; an event without a
// handler goes to the application delegate's application(_:open:).
class NSAppleEventManager {
public:
  static NSAppleEventManager& shared();

  // A later handler for the same class and ID replaces the earlier one.
  void setEventHandler(const std::shared_ptr<NSObject>& handler, const std::string& selector,
                       AEEventClass eventClass, AEEventID eventID);
  void removeEventHandler(AEEventClass eventClass, AEEventID eventID);

  // The stand-in's entry for events: the installed handler, else the delegate.
  void dispatch(const std::shared_ptr<NSAppleEventDescriptor>& event);

private:
  NSAppleEventManager() = default;
};
