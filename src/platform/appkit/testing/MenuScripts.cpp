#include "platform/appkit/testing/MenuScripts.h"

#include "platform/appkit/testing/ScriptQueue.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/MenuTracking.h"

#include <deque>

namespace {

using MenuAnswer = detail::MenuTracking::Answer;

using MenuScriptQueue = ScriptQueue<MenuAnswer, MenuScripts::Record>;

MenuScripts::Record record(const detail::MenuTracking::Request& request)
{
  MenuScripts::Record result;
  result.menuTitle = request.menu.title();
  if (request.view)
    result.view = std::static_pointer_cast<NSView>(request.view->shared_from_this());
  result.location = request.location;
  for (const auto& item : request.menu.items())
    result.items.push_back({item->title(), item->isEnabled(), item->isHidden(), item->state(), item->isSeparatorItem(),
                            item->hasSubmenu()});
  return result;
}

MenuScriptQueue& queuedMenuScripts()
{
  static MenuScriptQueue& value = []() -> MenuScriptQueue& {
    auto& created = MenuScriptQueue::make("menu script(s) queued but never used by a menu");
    detail::MenuTracking::installAnswers(
        [&created](const detail::MenuTracking::Request& request) { return created.answer(record(request)); });
    return created;
  }();
  return value;
}

} // namespace

void MenuScripts::choose(std::string title) { choose(std::vector<std::string>{std::move(title)}); }

void MenuScripts::choose(std::vector<std::string> path)
{
  queuedMenuScripts().scripts.push_back([path](NSMenu& menu) -> std::shared_ptr<NSMenuItem> {
    NSMenu* current = &menu;
    for (std::size_t step = 0; step < path.size(); ++step) {
      auto item = current->item(path[step]);
      if (!item || item->isHidden() || !item->isEnabled() || item->isSeparatorItem()) {
        ModalScripts::reportFailure("menu \"" + current->title() + "\" has no " +
                                    (item ? "enabled, shown" : "") + " item \"" + path[step] + "\" to choose");
        return nullptr;
      }
      if (step + 1 == path.size())
        return item;
      auto submenu = item->submenu();
      if (!submenu) {
        ModalScripts::reportFailure("menu item \"" + path[step] + "\" has no submenu");
        return nullptr;
      }
      submenu->update();
      current = submenu.get();
    }
    return nullptr;
  });
}

void MenuScripts::dismiss()
{
  queuedMenuScripts().scripts.push_back([](NSMenu&) -> std::shared_ptr<NSMenuItem> { return nullptr; });
}

const std::vector<MenuScripts::Record>& MenuScripts::records() { return queuedMenuScripts().records; }

std::vector<std::string> MenuScripts::lastTitles()
{
  std::vector<std::string> titles;
  const auto& all = records();
  if (all.empty())
    return titles;
  for (const auto& item : all.back().items)
    if (!item.hidden)
      titles.push_back(item.separator ? "-" : item.title);
  return titles;
}

namespace {
// Menus shown before a test first queues a script are recorded too.
[[maybe_unused]] const bool installedAtStart = (queuedMenuScripts(), true);
} // namespace
