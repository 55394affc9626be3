#include "platform/appkit/app/NSApplication.h"

#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSControl.h"
#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/detail/ActionChain.h"
#include "platform/appkit/views/detail/ApplicationHooks.h"
#include "platform/appkit/views/detail/MenuBar.h"
#include "platform/appkit/views/detail/Recorded.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestHooks.h"
#include "platform/foundation/URLOpener.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <unordered_set>

namespace {

std::unique_ptr<QApplication>& liveQtApplication()
{
  static std::unique_ptr<QApplication> application;
  return application;
}

bool isInput(const NSEvent& event)
{
  switch (event.type()) {
  case NSEventType::mouseMoved:
  case NSEventType::mouseEntered:
  case NSEventType::mouseExited:
  case NSEventType::cursorUpdate:
    return false;
  default:
    return true;
  }
}

} // namespace

std::shared_ptr<NSApplication> NSApplication::shared()
{
  assertMainThread("NSApplication.shared");
  static auto& application = TestHooks::clearedBeforeEachTest(
      *new std::shared_ptr<NSApplication>(makeShared()), [](std::shared_ptr<NSApplication>& app) { app->reset(); });
  return application;
}

std::shared_ptr<NSApplication> NSApplication::makeShared()
{
  auto made = std::make_shared<NSApplication>();
  made->addAction("terminate:", &NSApplication::terminate);
  made->addAction("hide:", &NSApplication::hide);
  made->addAction("unhide:", &NSApplication::unhide);
  std::weak_ptr<NSApplication> weak = made;
  detail::ApplicationHooks::install(
      [weak](NSWindow& window, const NSEvent& event) {
        if (auto app = weak.lock())
          app->dispatch(window, event);
        else
          window.sendEvent(event);
      },
      [weak](NSWindow& window) {
        if (auto app = weak.lock())
          app->windowDidClose(window);
      });
  // Controls send actions without a target through the application's chain.
  NSControl::setActionSender([weak](const std::string& action, const std::shared_ptr<NSObject>& target,
                                    const std::shared_ptr<NSObject>& sender) {
    auto app = weak.lock();
    return app && app->sendAction(action, target, std::any(sender));
  });
  // Menus validate and send their actions through the same chain.
  detail::ActionChain::install([weak](const std::string& action, const std::shared_ptr<NSObject>& to) {
    auto app = weak.lock();
    return app ? app->chainTarget(action, to, true) : nullptr;
  });
  if (runContext() == RunContext::live)
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [weak](Qt::ApplicationState state) {
      if (auto app = weak.lock())
        app->setActive(state == Qt::ApplicationActive);
    });
  return made;
}

NSApplication::NSApplication() = default;
NSApplication::~NSApplication() = default;

void NSApplication::reset()
{
  delegate_.reset();
  active_ = false;
  terminating_ = false;
  awaitingTerminateReply_ = false;
  hidden_ = false;
  hiddenWindows_.clear();
  keyBeforeHiding_.reset();
}

void NSApplication::startLive(int& argc, char** argv, const std::function<void()>& beforeQt)
{
  MainThread::markCurrentThreadAsMain();
  if (beforeQt)
    beforeQt();
  liveQtApplication() = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false); // the delegate decides
  QApplication::setApplicationName(QString::fromStdString(Bundle::main().bundleName()));
  MainScheduler::install(makeLiveScheduler());
  NSPlatformSettings::shared().startDesktopReaders();
  URLOpener::setRefusalHandler([](const URL& url) { NSWorkspace::shared().tellCouldNotOpen(url); });
  auto app = shared();
  app->active_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
}

int NSApplication::run()
{
  assertMainThread("NSApplication.run");
  if (runContext() != RunContext::live || !qApp)
    return 0;
  const int code = QApplication::exec();
  // Work still queued (a timer, a deferred focus change) holds views that Qt must take
  // down while its application object lives: it goes now, never run.
  MainScheduler::main().discardPending();
  // Qt's application object ends first thing at exit, once main()'s own objects are
  // gone and before any static object: left to the static destructors, it would go
  // after objects made later (those of the accessibility bridge among them) that its
  // clean-up still calls into.
  static const bool registered = std::atexit([] { liveQtApplication().reset(); }) == 0;
  (void)registered;
  return code;
}

// The main menu

std::shared_ptr<NSMenu> NSApplication::mainMenu() const { return detail::MainMenu::menu(); }

void NSApplication::setMainMenu(std::shared_ptr<NSMenu> menu) { detail::MainMenu::set(std::move(menu)); }

// Windows

std::vector<std::shared_ptr<NSWindow>> NSApplication::windows() const { return NSWindow::openWindows(); }

namespace {
std::shared_ptr<NSWindow> owned(NSWindow* window)
{
  return window ? std::static_pointer_cast<NSWindow>(window->weak_from_this().lock()) : nullptr;
}
} // namespace

std::shared_ptr<NSWindow> NSApplication::keyWindow() const { return owned(NSWindow::keyWindow()); }

std::shared_ptr<NSWindow> NSApplication::mainWindow() const { return owned(NSWindow::mainWindow()); }

std::shared_ptr<NSWindow> NSApplication::modalWindow() const { return NSModalSession::modalWindow(); }

const NSEvent* NSApplication::currentEvent() const { return NSEvent::currentEvent(); }

// Activation

void NSApplication::activate(bool)
{
  assertMainThread("NSApplication.activate");
  if (hidden_)
    unhide(std::any());
  setActive(true);
  if (runContext() != RunContext::live)
    return;
  // A panel of the kit stands for the key window while it has the keyboard or is being
  // given it, or while no window of the application has it.
  if (QWidget* panel = detail::shownKitPanel();
      panel && (!QApplication::activeWindow() || detail::kitPanelHoldsTheKeys(*panel))) {
    panel->raise();
    panel->activateWindow();
  } else if (NSWindow* key = NSWindow::keyWindow()) {
    key->host().raise();
    key->host().activateWindow();
  }
}

void NSApplication::setActive(bool active)
{
  if (active == active_)
    return;
  auto& center = NotificationCenter::defaultCenter();
  const NotificationObject object(std::any(shared()), this);
  auto d = delegate();
  if (active) {
    center.post(willBecomeActiveNotification, object);
    active_ = true;
    if (d)
      d->applicationDidBecomeActive(*this);
    center.post(didBecomeActiveNotification, object);
  } else {
    center.post(willResignActiveNotification, object);
    if (d)
      d->applicationWillResignActive(*this);
    active_ = false;
  }
}

// Events

void NSApplication::sendEvent(const NSEvent& event)
{
  if (auto window = event.window())
    window->sendEvent(event);
}

void NSApplication::dispatch(NSWindow& window, const NSEvent& event)
{
  // A modal session takes all input; its window's children belong to it.
  if (isInput(event) && NSModalSession::blocks(window))
    return;
  // The main menu's key equivalents come before the first responder, in any window
  // that takes input.
  if (event.type() == NSEventType::keyDown && detail::MainMenu::performKeyEquivalent(event))
    return;
  if (event.window().get() == &window) {
    sendEvent(event);
    return;
  }
  window.sendEvent(event);
}

// Modal sessions

NSModalResponse NSApplication::runModal(const std::shared_ptr<NSWindow>& window)
{
  NSModalSession::Record asked;
  if (window)
    asked.title = window->title();
  return NSModalSession::runModal(window, std::move(asked));
}

void NSApplication::stopModal() { NSModalSession::stopModal(); }

void NSApplication::stopModal(NSModalResponse code) { NSModalSession::stopModal(code); }

void NSApplication::abortModal() { NSModalSession::abortModal(); }

// The action chain

std::shared_ptr<NSObject> NSApplication::targetForAction(const std::string& action, const std::shared_ptr<NSObject>& to,
                                                         const std::any&) const
{
  assertMainThread("NSApplication.targetForAction");
  return chainTarget(action, to, false);
}

std::shared_ptr<NSObject> NSApplication::chainTarget(const std::string& action, const std::shared_ptr<NSObject>& to,
                                                     bool forMenu) const
{
  if (to)
    return to->respondsToSelector(action) ? to : nullptr;
  std::unordered_set<const NSObject*> seen;
  const auto asker = forMenu ? detail::ActionChain::Asker::menu : detail::ActionChain::Asker::control;
  if (auto found = detail::ActionChain::windowsTarget(action, seen, asker))
    return found;
  auto answers = [&](const std::shared_ptr<NSObject>& candidate) {
    return candidate && seen.insert(candidate.get()).second && candidate->respondsToSelector(action);
  };
  auto self = std::const_pointer_cast<NSObject>(shared_from_this());
  if (answers(self))
    return self;
  if (auto delegate = std::dynamic_pointer_cast<NSObject>(this->delegate()); answers(delegate))
    return delegate;
  return nullptr;
}

bool NSApplication::sendAction(const std::string& action, const std::shared_ptr<NSObject>& to, const std::any& from)
{
  auto target = targetForAction(action, to, from);
  if (!target)
    return false;
  target->perform(action, from);
  return true;
}

// Termination

bool NSApplication::terminationPreventedByModalWindow()
{
  const auto modal = NSModalSession::modalWindow();
  return modal && modal->preventsApplicationTerminationWhenModal();
}

std::optional<bool> NSApplication::validateMenuItem(NSMenuItem& item)
{
  if (item.action() == "terminate:")
    return !terminationPreventedByModalWindow();
  return NSResponder::validateMenuItem(item);
}

void NSApplication::terminate(const std::any&)
{
  assertMainThread("NSApplication.terminate");
  if (terminating_ || awaitingTerminateReply_)
    return;
  if (terminationPreventedByModalWindow())
    return;
  auto d = delegate();
  const auto reply = d ? d->applicationShouldTerminate(*this) : NSApplicationTerminateReply::terminateNow;
  if (reply == NSApplicationTerminateReply::terminateCancel)
    return;
  if (reply == NSApplicationTerminateReply::terminateLater) {
    awaitingTerminateReply_ = true;
    return;
  }
  finishTerminating();
}

void NSApplication::replyToApplicationShouldTerminate(bool shouldTerminate)
{
  assertMainThread("NSApplication.replyToApplicationShouldTerminate");
  if (!awaitingTerminateReply_)
    return;
  awaitingTerminateReply_ = false;
  if (shouldTerminate)
    finishTerminating();
}

void NSApplication::finishTerminating()
{
  if (terminating_)
    return;
  terminating_ = true;
  auto d = delegate();
  if (d)
    d->applicationWillTerminate(*this);
  NotificationCenter::defaultCenter().post(willTerminateNotification, NotificationObject(std::any(shared()), this));
  for (auto& window : windows())
    window->close();
  if (runContext() == RunContext::test) {
    ++detail::Recorded::terminateRequests();
    return;
  }
  QCoreApplication::exit(0);
}

namespace {
// Panels, child windows and popups (windows without the desktop's frame) neither keep
// the application going nor end it. A miniaturised window still counts.
bool countsAsDocumentWindow(NSWindow& window)
{
  return !dynamic_cast<NSPanel*>(&window) && !window.parent() && !window.isFrameless();
}
} // namespace

void NSApplication::windowDidClose(NSWindow& closed)
{
  if (terminating_ || !countsAsDocumentWindow(closed))
    return;
  auto d = delegate();
  if (!d)
    return;
  for (auto& window : windows())
    if ((window->isVisible() || window->isMiniaturized()) && countsAsDocumentWindow(*window))
      return;
  if (d->applicationShouldTerminateAfterLastWindowClosed(*this))
    terminate(std::any());
}

// Hiding

void NSApplication::hide(const std::any&)
{
  assertMainThread("NSApplication.hide");
  if (hidden_)
    return;
  hidden_ = true;
  keyBeforeHiding_ = keyWindow();
  hiddenWindows_.clear();
  for (auto& window : windows())
    if (window->isVisible() && !window->isMiniaturized()) {
      hiddenWindows_.push_back(window);
      window->miniaturize(std::any());
    }
  setActive(false);
}

void NSApplication::unhide(const std::any&)
{
  assertMainThread("NSApplication.unhide");
  if (!hidden_)
    return;
  hidden_ = false;
  for (auto& weakWindow : hiddenWindows_)
    if (auto window = weakWindow.lock(); window && window->isMiniaturized())
      window->orderFront(std::any());
  hiddenWindows_.clear();
  if (auto key = keyBeforeHiding_.lock(); key && key->isVisible())
    key->makeKeyAndOrderFront(std::any());
}

// Settings

std::shared_ptr<NSAppearance> NSApplication::appearance() const { return ApplicationAppearance::appearance(); }

void NSApplication::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  ApplicationAppearance::setAppearance(std::move(appearance));
}

std::shared_ptr<NSAppearance> NSApplication::effectiveAppearance() const
{
  return ApplicationAppearance::effectiveAppearance();
}

NSUserInterfaceLayoutDirection NSApplication::userInterfaceLayoutDirection() const
{
  return NSPlatformSettings::shared().userInterfaceLayoutDirection();
}

bool NSApplication::isFullKeyboardAccessEnabled() const
{
  return NSPlatformSettings::shared().isFullKeyboardAccessEnabled();
}
