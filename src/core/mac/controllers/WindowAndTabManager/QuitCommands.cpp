#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "platform/appkit/views/NSMenuItem.h"

void toggleConfirmOnQuitOfWindowManager(const std::any& sender)
{
  if (WindowController::shared())
    WindowController::toggleConfirmOnQuitViaWindowController(sender);
}

void quitThroughWindowManager()
{
  if (auto manager = WindowController::shared())
    manager->handleApplicationClose(manager->confirmOnApplicationClose);
}

bool validateConfirmOnQuitItem(NSMenuItem& item)
{
  const auto manager = WindowController::shared();
  if (manager)
    item.setState(manager->confirmOnApplicationClose ? NSControlStateValue::on : NSControlStateValue::off);
  return manager != nullptr;
}
