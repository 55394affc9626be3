#include "platform/webkit/WKUserContentController.h"

#include "platform/foundation/MainThread.h"
#include "platform/webkit/WKScriptMessageHandler.h"

#include <stdexcept>

void WKUserContentController::addUserScript(const WKUserScript& script)
{
  assertMainThread("WKUserContentController::addUserScript");
  scripts_.push_back(script);
  notify();
}

void WKUserContentController::removeAllUserScripts()
{
  assertMainThread("WKUserContentController::removeAllUserScripts");
  scripts_.clear();
  notify();
}

void WKUserContentController::add(const std::weak_ptr<WKScriptMessageHandler>& handler, const std::string& name)
{
  assertMainThread("WKUserContentController::add");
  const auto found = handlers_.find(name);
  if (found != handlers_.end() && !found->second.expired())
    throw std::invalid_argument("A script message handler named \"" + name + "\" already exists");
  handlers_[name] = handler;
  notify();
}

void WKUserContentController::removeScriptMessageHandler(const std::string& name)
{
  assertMainThread("WKUserContentController::removeScriptMessageHandler");
  if (handlers_.erase(name))
    notify();
}

std::shared_ptr<WKScriptMessageHandler> WKUserContentController::handler(const std::string& name) const
{
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : found->second.lock();
}

std::vector<std::string> WKUserContentController::handlerNames() const
{
  std::vector<std::string> names;
  for (const auto& [name, handler] : handlers_)
    names.push_back(name);
  return names;
}

void WKUserContentController::notify() const
{
  if (changed_)
    changed_();
}
