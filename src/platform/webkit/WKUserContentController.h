#pragma once

#include "platform/webkit/WKUserScript.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WKScriptMessageHandler;

// The scripts and message handlers a web view gives its pages. Handlers are held
// weakly: one whose owner is gone receives nothing, and holding it never keeps a
// panel alive.
class WKUserContentController {
public:
  void addUserScript(const WKUserScript& script);
  const std::vector<WKUserScript>& userScripts() const { return scripts_; }
  void removeAllUserScripts();

  // A second handler under a name already taken is a programming error (it throws
  // std::invalid_argument), as on the platform.
  void add(const std::weak_ptr<WKScriptMessageHandler>& handler, const std::string& name);
  void removeScriptMessageHandler(const std::string& name);

  // For the web view: the live handler of a name, and the names pages may post to.
  std::shared_ptr<WKScriptMessageHandler> handler(const std::string& name) const;
  std::vector<std::string> handlerNames() const;
  // Called after every change; the web view passes the change to its engine.
  void setChangeObserver(std::function<void()> observer) { changed_ = std::move(observer); }

private:
  void notify() const;

  std::vector<WKUserScript> scripts_;
  std::map<std::string, std::weak_ptr<WKScriptMessageHandler>> handlers_;
  std::function<void()> changed_;
};
