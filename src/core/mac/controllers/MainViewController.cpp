#include "core/mac/controllers/MainViewController.h"

#include "core/mac/controllers/WindowAndTabManager/QuitCommands.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "platform/appkit/app/NSAppleEventManager.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

MainViewController::MainViewController(const NSCoder& coder)
    : NSViewController(coder), rotorHandler(make<RotorHandler>())
{
  registerMenuActions();
}

MainViewController::MainViewController(std::optional<std::string> nibName, const Bundle* bundle)
    : NSViewController(std::move(nibName), bundle), rotorHandler(make<RotorHandler>())
{
  registerMenuActions();
}

void MainViewController::loadView() { setView(make<NSView>(NSRect{0, 0, 1024, 720})); }

void MainViewController::viewDidLoad()
{
  assertMainThread("MainViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  addAction("handleGetURLEvent:withReplyEvent:", [this](const std::any& arguments) { handleGetURLEvent(arguments); });
  NSAppleEventManager::shared().setEventHandler(shared_from_this(), "handleGetURLEvent:withReplyEvent:",
                                                kInternetEventClass, kAEGetURL);
  const auto windows = NSApp->windows();
  if (!windows.empty()) {
    mainWindow = windows.front();
    configureMainWindow();
    if (auto window = mainWindow.lock())
      window->setAutorecalculatesKeyViewLoop(true);
    else
      logDebug("mainWindow nil!");
  } else {
    logDebug("no windows!");
  }
  rotorHandler->installRotors(mainWindow.lock());
}

void MainViewController::handleGetURLEvent(const std::any& arguments)
{
  assertMainThread("MainViewController.handleGetURLEvent");
  const auto manager = windowController.lock();
  if (!manager)
    return;
  const auto* event = std::any_cast<NSAppleEventHandlerArguments>(&arguments);
  const auto direct = event && event->event ? event->event->paramDescriptor(keyDirectObject) : nullptr;
  if (!direct || !direct->stringValue())
    return;
  const auto url = URL::parse(*direct->stringValue());
  if (!url)
    return;
  logDebug("handleGetURLEvent");
  manager->openFiles({*url});
}

void MainViewController::configureMainWindow()
{
  assertMainThread("MainViewController.configureMainWindow");
  auto window = mainWindow.lock();
  if (!window)
    return;
  window->setMovableByWindowBackground(true);
  window->setRestorable(false);
  window->disableSnapshotRestoration();
  window->setMinSize({850, 500});
}

void MainViewController::showCurrentViewController()
{
  assertMainThread("MainViewController.showCurrentViewController");
  if (auto current = currentViewController.lock()) {
    current->view()->removeFromSuperview();
    current->removeFromParent();
  }
  currentViewController.reset();
}

void MainViewController::forwardToLibrary(void (LibraryCoordinator::*command)())
{
  assertMainThread("MainViewController menu command");
  if (auto coordinator = libraryCoordinator.lock())
    ((*coordinator).*command)();
}

void MainViewController::find(const std::any&)
{
  if (auto coordinator = libraryCoordinator.lock())
    coordinator->searchLibrary("");
}

void MainViewController::findNext(const std::any& sender) { find(sender); }

void MainViewController::showAppKitLibrary(const std::any&) { forwardToLibrary(&LibraryCoordinator::showAppKitLibrary); }

void MainViewController::showDeclarativeLibrary(const std::any&)
{
  forwardToLibrary(&LibraryCoordinator::showDeclarativeLibrary);
}

void MainViewController::registerMenuActions()
{
  addAction("find:", [this](const std::any& sender) { find(sender); });
  addAction("findNext:", [this](const std::any& sender) { findNext(sender); });
  addAction("showAppKitLibrary:", [this](const std::any& sender) { showAppKitLibrary(sender); });
  addAction("showDeclarativeLibrary:", [this](const std::any& sender) { showDeclarativeLibrary(sender); });
  const std::pair<const char*, void (LibraryCoordinator::*)()> bookCommands[] = {
      {"downloadOrOpenBookWithSender:", &LibraryCoordinator::downloadOrOpenCurrentBook},
      {"bookDetailsWithSender:", &LibraryCoordinator::showCurrentBookDetails},
      {"bookAccessibilityClaimsWithSender:", &LibraryCoordinator::showCurrentBookAccessibilityClaims},
      {"toggleFavoritesWithSender:", &LibraryCoordinator::toggleCurrentBookFavorite},
      {"checkForBookUpdateWithSender:", &LibraryCoordinator::checkCurrentBookForUpdate},
      {"removeDownloadWithSender:", &LibraryCoordinator::removeCurrentBookDownload},
  };
  for (const auto& [selector, command] : bookCommands)
    addAction(selector, [this, command = command](const std::any&) { forwardToLibrary(command); });
  addAction("toggleConfirmOnQuit:", toggleConfirmOnQuitOfWindowManager);
  addAction("quitApplication:", [](const std::any&) { quitThroughWindowManager(); });
}

std::optional<bool> MainViewController::validateMenuItem(NSMenuItem& item)
{
  const std::string& action = item.action();
  if (action == "toggleConfirmOnQuit:")
    return validateConfirmOnQuitItem(item);
  if (action == "quitApplication:")
    return true;
  auto coordinator = libraryCoordinator.lock();
  if (!coordinator)
    return false;
  if (action == "showAppKitLibrary:") {
    item.setState(coordinator->isShowingAppKitLibrary() ? NSControlStateValue::on : NSControlStateValue::off);
    return true;
  }
  if (action == "showDeclarativeLibrary:") {
    item.setState(coordinator->isShowingDeclarativeLibrary() ? NSControlStateValue::on : NSControlStateValue::off);
    return true;
  }
  if (action == "find:" || action == "findNext:")
    return true;
  if (action == "downloadOrOpenBookWithSender:") {
    const auto title = coordinator->downloadOrOpenMenuTitle();
    item.setTitle(title ? *title : NSLocalizedString("Download Book"));
    item.setHidden(!title);
    return title.has_value();
  }
  if (action == "bookDetailsWithSender:")
    return coordinator->canShowBookDetails();
  if (action == "bookAccessibilityClaimsWithSender:") {
    const bool can = coordinator->canShowAccessibilityClaims();
    if (!can)
      item.setHidden(true);
    return can;
  }
  if (action == "toggleFavoritesWithSender:") {
    const auto title = coordinator->favoritesMenuTitle();
    item.setTitle(title ? *title : NSLocalizedString("Add to Favorites"));
    return title.has_value();
  }
  if (action == "checkForBookUpdateWithSender:") {
    const bool can = coordinator->canCheckForBookUpdate();
    item.setHidden(!can);
    return can;
  }
  if (action == "removeDownloadWithSender:") {
    const bool can = coordinator->canRemoveDownload();
    item.setHidden(!can);
    return can;
  }
  return false;
}
