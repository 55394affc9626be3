#include "platform/appkit/testing/ModalScripts.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ModalAnswers.h"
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
  static State& value = []() -> State& {
    auto& created = TestHooks::clearedBeforeEachTest(*new State, [](State& s) {
      s.scripts.clear();
      s.records.clear();
    });
    TestHooks::afterEachTest([&created] {
      if (!created.scripts.empty())
        ModalScripts::reportFailure(std::to_string(created.scripts.size()) +
                                    " modal script(s) queued but never used by a modal session");
      created.scripts.clear();
    });
    ModalAnswers::install([&created](const NSModalSession::Record& asked) -> std::optional<ModalAnswers::Answer> {
      created.records.push_back(asked);
      if (created.scripts.empty())
        return std::nullopt;
      auto script = std::move(created.scripts.front());
      created.scripts.pop_front();
      return script;
    });
    return created;
  }();
  return value;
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

namespace {

std::shared_ptr<NSButton> buttonTitled(const NSView& view, const std::string& title)
{
  for (const auto& subview : view.subviews()) {
    if (auto button = std::dynamic_pointer_cast<NSButton>(subview); button && button->title() == title)
      return button;
    if (auto found = buttonTitled(*subview, title))
      return found;
  }
  return nullptr;
}

} // namespace

void ModalScripts::pressButton(std::string title)
{
  push([title](NSWindow& window) {
    auto button = window.contentView() ? buttonTitled(*window.contentView(), title) : nullptr;
    if (!button) {
      reportFailure("no button titled \"" + title + "\" in the modal window \"" + window.title() + "\"");
      NSModalSession::abortModal();
      return;
    }
    TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()}, 1);
  });
}

void ModalScripts::closeWindow()
{
  push([](NSWindow& window) { window.close(); });
}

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
