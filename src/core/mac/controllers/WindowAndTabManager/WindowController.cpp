#include "core/mac/controllers/WindowAndTabManager/WindowController.h"

#include "core/mac/app/AppDelegate.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/mac/configuration/BrandConfigurationError.h"
#include "core/mac/configuration/JSONAppConfiguration.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "platform/foundation/Localization.h"
#include "platform/lexivane/LexivaneSession.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/logging/FileLogger.h"

// Placeholder bodies until the window manager lands; only what the skeleton links.
WindowController::WindowController(const NSCoder& coder)
    : NSWindowController(coder), fileLogger_(std::make_shared<FileLogger>())
{
}
WindowController::WindowController(std::shared_ptr<NSWindow> window)
    : NSWindowController(std::move(window)), fileLogger_(std::make_shared<FileLogger>())
{
}
WindowController::~WindowController() = default;

std::shared_ptr<WindowController> WindowController::shared()
{
  const auto windows = NSApplication::shared()->windows();
  if (windows.empty())
    return nullptr;
  return std::dynamic_pointer_cast<WindowController>(windows.front()->windowController());
}

void WindowController::loadWindow() { setWindow(make<NSWindow>(NSRect{0, 0, 1024, 720})); }

void WindowController::windowDidLoad()
{
  NSWindowController::windowDidLoad();
  if (auto delegate = AppDelegate::shared())
    delegate->windowController = std::static_pointer_cast<WindowController>(shared_from_this());
  try {
    LexivaneSession::configure(std::make_shared<JSONAppConfiguration>("brand", std::make_shared<AppAnalytics>()), true);
  } catch (const BrandConfigurationError& error) {
    presentFatalError(NSLocalizedString("Fatal Error"), error.what());
  }
  appCoordinator()->start();
}

std::shared_ptr<AppCoordinator> WindowController::appCoordinator()
{
  if (!appCoordinator_) {
    appCoordinator_ = std::make_shared<AppCoordinator>(
        std::static_pointer_cast<WindowController>(shared_from_this()), fileLogger_, std::nullopt, std::nullopt,
        std::nullopt);
    appCoordinator_->didMake();
  }
  return appCoordinator_;
}

void WindowController::showLaunchScreen(const std::shared_ptr<NSImage>&, const std::string&) {}
void WindowController::showSignIn(const std::shared_ptr<Session>&, const std::shared_ptr<AppConfiguration>&,
                                  const std::shared_ptr<UserViewModel>&)
{
}
void WindowController::startLibrary(const std::shared_ptr<Session>&, const std::shared_ptr<UserViewModel>&,
                                    const std::shared_ptr<AppConfiguration>&)
{
}
void WindowController::setMainContent(const std::shared_ptr<NSViewController>&) {}
void WindowController::showLibraryWindow() {}
void WindowController::onSignOut(bool) {}
bool WindowController::handleApplicationClose(bool) { return false; }
void WindowController::notifySessionDidBecomeFrontmost() {}
void WindowController::notifySessionWillResignFrontmost() {}
void WindowController::applicationWillTerminate() {}
