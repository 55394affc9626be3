#include "platform/appkit/testing/ModalScripts.h"

#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ModalAnswers.h"
#include "platform/appkit/testing/ScriptQueue.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/TestHooks.h"

#include <cstdio>
#include <cstdlib>

namespace {

using ModalScriptQueue = ScriptQueue<ModalScripts::Script, NSModalSession::Record>;

ModalScriptQueue& queuedModalScripts()
{
  static ModalScriptQueue& value = []() -> ModalScriptQueue& {
    auto& created = ModalScriptQueue::make("modal script(s) queued but never used by a modal session");
    ModalAnswers::install([&created](const NSModalSession::Record& asked) { return created.answer(asked); });
    return created;
  }();
  return value;
}

std::function<void(const std::string&)>& reporter()
{
  static std::function<void(const std::string&)> value;
  return value;
}

} // namespace

void ModalScripts::push(Script script) { queuedModalScripts().scripts.push_back(std::move(script)); }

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

const std::vector<NSModalSession::Record>& ModalScripts::records() { return queuedModalScripts().records; }

void ModalScripts::setFailureReporter(std::function<void(const std::string&)> reporter)
{
  ::reporter() = std::move(reporter);
}

void ModalScripts::reportFailure(const std::string& message)
{
  if (::reporter()) {
    ::reporter()(message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}
