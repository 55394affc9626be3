#include "platform/appkit/app/NSAppleEventManager.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct Handler {
  std::weak_ptr<NSObject> object;
  std::string selector;
};

using Handlers = std::map<std::pair<AEEventClass, AEEventID>, Handler>;

Handlers& handlers()
{
  static auto& table = TestHooks::clearedBeforeEachTest(*new Handlers);
  return table;
}

// The URLs an event without a handler opens: an open-documents event's paths as file
// URLs, a get-URL event's URL when it is one.
std::vector<URL> urlsOf(const NSAppleEventDescriptor& event)
{
  std::vector<URL> urls;
  auto direct = event.paramDescriptor(keyDirectObject);
  if (!direct)
    return urls;
  if (event.eventClass() == kCoreEventClass && event.eventID() == kAEOpenDocuments) {
    for (long i = 1; i <= direct->numberOfItems(); ++i)
      if (auto item = direct->atIndex(i); item && item->stringValue() && !item->stringValue()->empty())
        urls.push_back(URL::fileURL(*item->stringValue()));
  } else if (event.eventClass() == kInternetEventClass && event.eventID() == kAEGetURL) {
    if (direct->stringValue())
      if (auto url = URL::parse(*direct->stringValue()))
        urls.push_back(*url);
  }
  return urls;
}

} // namespace

NSAppleEventManager& NSAppleEventManager::shared()
{
  static NSAppleEventManager manager;
  return manager;
}

void NSAppleEventManager::setEventHandler(const std::shared_ptr<NSObject>& handler, const std::string& selector,
                                          AEEventClass eventClass, AEEventID eventID)
{
  assertMainThread("NSAppleEventManager.setEventHandler");
  handlers()[{eventClass, eventID}] = {handler, selector};
}

void NSAppleEventManager::removeEventHandler(AEEventClass eventClass, AEEventID eventID)
{
  assertMainThread("NSAppleEventManager.removeEventHandler");
  handlers().erase({eventClass, eventID});
}

void NSAppleEventManager::dispatch(const std::shared_ptr<NSAppleEventDescriptor>& event)
{
  assertMainThread("NSAppleEventManager.dispatch");
  if (!event)
    return;
  auto found = handlers().find({event->eventClass(), event->eventID()});
  if (found != handlers().end()) {
    const Handler handler = found->second;
    if (auto object = handler.object.lock()) {
      NSAppleEventHandlerArguments arguments{event, NSAppleEventDescriptor::appleEvent(0, 0)};
      object->perform(handler.selector, std::any(arguments));
      return;
    }
    handlers().erase(found); // its handler is gone
  }
  auto app = NSApplication::shared();
  if (auto delegate = app->delegate()) {
    const auto urls = urlsOf(*event);
    if (!urls.empty())
      delegate->application(*app, urls);
  }
}
