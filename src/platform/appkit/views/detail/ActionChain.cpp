#include "platform/appkit/views/detail/ActionChain.h"

#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSResponder.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowDelegate.h"

namespace detail::ActionChain {

namespace {

Resolver& installed()
{
  static Resolver resolver;
  return resolver;
}

} // namespace

std::shared_ptr<NSObject> windowsTarget(const std::string& action, std::unordered_set<const NSObject*>& seen,
                                        Asker asker)
{
  auto answers = [&](const std::shared_ptr<NSObject>& candidate) {
    return candidate && seen.insert(candidate.get()).second && candidate->respondsToSelector(action);
  };
  auto searchWindow = [&](NSWindow* window) -> std::shared_ptr<NSObject> {
    if (!window)
      return nullptr;
    std::shared_ptr<NSResponder> first = window->firstResponder();
    // No view holds the keyboard yet (a window just shown, a tab just selected) or any
    // more (the view that held it left with its panel): the content's controllers still
    // answer for the window, through its content view's chain, which ends at the window.
    if (first.get() == window)
      if (auto content = window->contentView())
        first = content;
    for (auto responder = first; responder; responder = responder->nextResponder()) {
      if (seen.count(responder.get()))
        break; // a loop in the chain
      if (answers(responder))
        return responder;
    }
    if (auto delegate = std::dynamic_pointer_cast<NSObject>(window->delegate()); answers(delegate))
      return delegate;
    return nullptr;
  };
  auto reached = [asker](NSWindow* window) {
    return asker == Asker::menu && window && NSModalSession::blocks(*window) ? nullptr : window;
  };
  NSWindow* key = NSWindow::keyWindow();
  if (auto found = searchWindow(reached(key)))
    return found;
  if (NSWindow* main = NSWindow::mainWindow(); main != key)
    if (auto found = searchWindow(reached(main)))
      return found;
  return nullptr;
}

void install(Resolver resolver) { installed() = std::move(resolver); }

std::shared_ptr<NSObject> target(const std::string& action, const std::shared_ptr<NSObject>& to)
{
  if (action.empty())
    return nullptr;
  if (installed())
    return installed()(action, to);
  if (to)
    return to->respondsToSelector(action) ? to : nullptr;
  std::unordered_set<const NSObject*> seen;
  return windowsTarget(action, seen, Asker::menu);
}

bool send(const std::string& action, const std::shared_ptr<NSObject>& to, const std::any& from)
{
  auto found = target(action, to);
  return found && found->perform(action, from);
}

} // namespace detail::ActionChain
