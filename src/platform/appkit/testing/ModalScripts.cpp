#include "platform/appkit/testing/ModalScripts.h"

#include "platform/appkit/NSEvent.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/TestHooks.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

struct State {
  std::deque<ModalScripts::Script> scripts;
  std::vector<NSModalSession::Record> records;
  std::function<void(const std::string&)> reporter;
};

State& state()
{
  static auto* value = [] {
    auto* created = new State;
    TestHooks::beforeEachTest([created] {
      created->scripts.clear();
      created->records.clear();
    });
    TestHooks::afterEachTest([created] {
      if (!created->scripts.empty())
        ModalScripts::reportFailure(std::to_string(created->scripts.size()) +
                                    " modal script(s) queued but never used by a modal session");
      created->scripts.clear();
    });
    return created;
  }();
  return *value;
}

} // namespace

void ModalScripts::push(Script script) { state().scripts.push_back(std::move(script)); }

void ModalScripts::answer(NSModalResponse code)
{
  push([code](NSWindow&) { NSModalSession::stopModal(code); });
}

void ModalScripts::pressEscape()
{
  push([](NSWindow& window) { TestEvents::pressKey(window, NSKeyCode::escape); });
}

void ModalScripts::pressReturn()
{
  push([](NSWindow& window) { TestEvents::pressKey(window, NSKeyCode::returnKey); });
}

void ModalScripts::closeWindow()
{
  push([](NSWindow& window) { NSModalSession::windowWillClose(window); });
}

bool ModalScripts::hasScript() { return !state().scripts.empty(); }

ModalScripts::Script ModalScripts::next()
{
  auto script = std::move(state().scripts.front());
  state().scripts.pop_front();
  return script;
}

void ModalScripts::recordSession(NSModalSession::Record record) { state().records.push_back(std::move(record)); }

const std::vector<NSModalSession::Record>& ModalScripts::records() { return state().records; }

void ModalScripts::setFailureReporter(std::function<void(const std::string&)> reporter)
{
  state().reporter = std::move(reporter);
}

void ModalScripts::reportFailure(const std::string& message)
{
  if (state().reporter) {
    state().reporter(message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}
