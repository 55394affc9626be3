// The main menu's application commands and their validation.
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"

#include "core/mac/app/AppDelegate.h"
#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/logging/LogDebug.h"

#include <map>

namespace {

const char* const appearanceKey = "Appearance";

std::shared_ptr<BookViewModel> bookOf(const NSMenuItem& item)
{
  const auto* book = std::any_cast<std::shared_ptr<BookViewModel>>(&item.representedObject());
  return book ? *book : nullptr;
}

std::shared_ptr<NSMenuItem> menuItemOf(const std::any& sender)
{
  if (const auto* object = std::any_cast<std::shared_ptr<NSObject>>(&sender))
    return std::dynamic_pointer_cast<NSMenuItem>(*object);
  if (const auto* item = std::any_cast<std::shared_ptr<NSMenuItem>>(&sender))
    return *item;
  return nullptr;
}

void setAppearance(const std::optional<NSAppearance::Name>& name, long stored)
{
  NSApp->setAppearance(name ? NSAppearance::named(*name) : nullptr);
  UserDefaults::standard().set(DefaultsValue(stored), appearanceKey);
}

bool appearanceIs(const NSAppearance::Name& name)
{
  const auto appearance = NSApp->appearance();
  return appearance && appearance->name() == name;
}

// Runs a library coordinator's page opening in a task of its own.
void startTask(Task<> (LibraryCoordinator::*operation)(), const std::shared_ptr<LibraryCoordinator>& library)
{
  spawn([](std::shared_ptr<LibraryCoordinator> library,
           Task<> (LibraryCoordinator::*operation)()) -> Task<> { co_await ((*library).*operation)(); },
        library, operation);
}

} // namespace

void WindowController::registerMenuActions()
{
  // Commands act on the window manager of the first window, which is this one unless a
  // reader window has taken the first place.
  const auto onManager = [this](const std::string& selector, std::function<void(WindowController&, const std::any&)> act) {
    addAction(selector, [act = std::move(act)](const std::any& sender) {
      assertMainThread("WindowController menu command");
      if (const auto manager = shared())
        act(*manager, sender);
    });
  };
  const auto onLibrary = [&onManager](const std::string& selector, std::function<void(LibraryCoordinator&)> act) {
    onManager(selector, [act = std::move(act)](WindowController& manager, const std::any&) {
      if (manager.libraryCoordinator)
        act(*manager.libraryCoordinator);
    });
  };
  onManager("showAbout:", [](WindowController& manager, const std::any&) { manager.showAboutWindow(); });
  onManager("checkForSoftwareUpdateWithSender:",
            [](WindowController& manager, const std::any& sender) { manager.checkForSoftwareUpdate(sender); });
  onManager("toggleCheckForUpdates:",
            [](WindowController& manager, const std::any&) { manager.appCoordinator()->toggleAutomaticUpdateChecks(); });
  onManager("toggleAutomaticallyDownloadUpdates:", [](WindowController& manager, const std::any&) {
    manager.appCoordinator()->toggleAutomaticUpdateDownloads();
  });
  onManager("open:", [](WindowController& manager, const std::any&) { manager.showOpenPanel(); });
  onManager("toggleConfirmOnQuit:",
            [](WindowController& manager, const std::any&) { manager.toggleConfirmOnQuitSetting(); });
  addAction("openRecentSubmenu:", [](const std::any&) {});
  addAction("openRecentBook:", [this](const std::any& sender) {
    const auto item = menuItemOf(sender);
    const auto book = item ? bookOf(*item) : nullptr;
    if (book && libraryCoordinator)
      libraryCoordinator->openBook(book, true);
  });
  addAction("closeAll:", [](const std::any&) { closeAllWindows(); });
  onManager("openAll:", [](WindowController& manager, const std::any&) { manager.openRecentBooks(); });
  onManager("clearRecent:", [](WindowController& manager, const std::any&) { manager.clearRecentHistory(); });
  onManager("toggleOpenBooksInNewWindow:",
            [](WindowController& manager, const std::any&) { manager.toggleOpenBooksInNewWindowSetting(); });
  onManager("toggleOpenFigureViewersInNewWindow:",
            [](WindowController& manager, const std::any&) { manager.toggleOpenFigureViewersInNewWindowSetting(); });
  addAction("appearanceSupported:", [](const std::any&) {});
  onManager("selectLightAppearance:", [](WindowController&, const std::any&) { setAppearance(NSAppearance::Name::aqua, 1); });
  onManager("selectDarkAppearance:",
            [](WindowController&, const std::any&) { setAppearance(NSAppearance::Name::darkAqua, 2); });
  onManager("selectAutoAppearance:", [](WindowController&, const std::any&) { setAppearance(std::nullopt, 0); });
  onLibrary("updateBookListWithSender:", [](LibraryCoordinator& library) {
    logDebug("updating library from menubar");
    library.refreshLibrary(nullptr);
  });
  onLibrary("supportArticlesWithSender:", [](LibraryCoordinator& library) {
    startTask(&LibraryCoordinator::showSupportArticlesInBrowser, library.shared_from_this());
  });
  onLibrary("emailSupportWithSender:", [](LibraryCoordinator& library) {
    startTask(&LibraryCoordinator::showEmailSupportInBrowser, library.shared_from_this());
  });
  onLibrary("accessibilityCommitmentWithSender:", [](LibraryCoordinator& library) {
    startTask(&LibraryCoordinator::showAccessibilityStatementInBrowser, library.shared_from_this());
  });
  onLibrary("myAccountWithSender:", [](LibraryCoordinator& library) { library.showMyAccount(); });
  onLibrary("signOutWithSender:", [](LibraryCoordinator& library) { library.confirmSignOut(); });
  onLibrary("shopWithSender:", [](LibraryCoordinator& library) {
    library.closeInfoPanel(true, true);
    spawn([](std::shared_ptr<LibraryCoordinator> library) -> Task<> { co_await library->showStore(false); },
          library.shared_from_this());
  });
  onManager("sendFeedback:", [](WindowController& manager, const std::any&) {
    spawn([](std::shared_ptr<AppCoordinator> coordinator) -> Task<> { co_await coordinator->sendFeedback(); },
          manager.appCoordinator());
  });
  addAction("showDeveloperOptions:", [](const std::any&) {});
}

Task<> WindowController::openFeedbackSurveyTask() { co_await appCoordinator()->sendFeedback(); }

void WindowController::setupRecentBooksMenu()
{
  assertMainThread("WindowController.setupRecentBooksMenu");
  const auto delegate = AppDelegate::shared();
  if (!delegate)
    return;
  recentlyOpenedSubMenu = std::make_shared<NSMenu>("");
  recentlyOpenedSubMenu->addItem(NSMenuItem::separator());
  recentlyOpenedSubMenu->addItem(NSLocalizedString("Open All"), "openAll:", "");
  recentlyOpenedSubMenu->addItem(NSLocalizedString("Clear Menu"), "clearRecent:", "");
  if (const auto item = delegate->openRecent.lock())
    item->setSubmenu(recentlyOpenedSubMenu);
}

void WindowController::openRecentBooks()
{
  assertMainThread("WindowController.openRecentBooks");
  if (!recentlyOpenedSubMenu)
    return;
  // A copy: opening a book puts it first in the menu.
  const auto items = recentlyOpenedSubMenu->items();
  for (const auto& item : items)
    if (const auto book = bookOf(*item); book && libraryCoordinator)
      libraryCoordinator->openBook(book, true);
}

std::optional<bool> WindowController::validateMenuItem(NSMenuItem& item)
{
  assertMainThread("WindowController.validateMenuItem");
  const auto manager = shared();
  if (!manager)
    return false;
  auto& m = *manager;
  const auto check = [&item](bool on) { item.setState(on ? NSControlStateValue::on : NSControlStateValue::off); };
  const auto config = m.appCoordinator()->appConfig();
  const std::string& action = item.action();
  if (action == "showAbout:" || action == "checkForSoftwareUpdateWithSender:" || action == "supportArticlesWithSender:" ||
      action == "accessibilityCommitmentWithSender:" || action == "sendFeedback:" || action == "quitApplication:")
    return true;
  if (action == "emailSupportWithSender:") {
    const bool enabled = config && config->helpEnableSupportEmail();
    item.setHidden(!enabled);
    return enabled;
  }
  if (action == "open:" || action == "openRecentSubmenu:" || action == "openRecentBook:")
    return m.isSignedIn;
  if (action == "toggleCheckForUpdates:") {
    check(m.isAutomaticallyCheckingForUpdates());
    return true;
  }
  if (action == "toggleAutomaticallyDownloadUpdates:") {
    check(m.isAutomaticallyDownloadingUpdates());
    return true;
  }
  if (action == "toggleConfirmOnQuit:") {
    check(m.confirmOnApplicationClose);
    return true;
  }
  if (action == "clearRecent:" || action == "openAll:")
    return m.hasRecentBooks();
  if (action == "closeAll:")
    return NSApp->windows().size() >= 2;
  if (action == "toggleOpenBooksInNewWindow:") {
    check(m.openBooksInNewWindow);
    return true;
  }
  if (action == "toggleOpenFigureViewersInNewWindow:") {
    check(m.openFigureViewerInNewWindow);
    return true;
  }
  if (action == "appearanceSupported:") {
    const bool enabled = config && config->appearanceEnabled();
    item.setHidden(!enabled);
    return enabled;
  }
  if (action == "selectLightAppearance:") {
    check(appearanceIs(NSAppearance::Name::aqua));
    return true;
  }
  if (action == "selectDarkAppearance:") {
    check(appearanceIs(NSAppearance::Name::darkAqua));
    return true;
  }
  if (action == "selectAutoAppearance:") {
    check(!NSApp->appearance());
    return true;
  }
  if (action == "updateBookListWithSender:")
    return m.libraryCoordinator != nullptr;
  if (action == "signOutWithSender:")
    return m.libraryCoordinator && m.isSignedIn;
  if (action == "shopWithSender:" || action == "myAccountWithSender:") {
    const bool flag = m.appConfig && (action == "shopWithSender:" ? m.appConfig->shopNowEnabled()
                                                                   : m.appConfig->showAccountEnabled());
    const bool enabled = flag && m.isSignedIn;
    item.setHidden(!enabled);
    return enabled;
  }
  if (action == "showDeveloperOptions:")
    item.setHidden(true);
  return false;
}
