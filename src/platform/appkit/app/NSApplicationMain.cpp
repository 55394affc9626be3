#include "platform/appkit/app/NSApplicationMain.h"

#include "platform/appkit/app/NSAppleEventManager.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/detail/LaunchArguments.h"
#include "platform/appkit/app/detail/SingleInstance.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::function<void()>>& beforeLaunchHooks()
{
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// What the application keeps for its whole life: the objects of the "Main" scene,
// whether launching has finished, and documents handed over before it had.
struct LaunchState {
  std::vector<std::shared_ptr<NSObject>> sceneObjects;
  bool launched = false;
  std::vector<detail::LaunchArguments> pending;
};

LaunchState& state()
{
  static auto& launch = TestHooks::clearedBeforeEachTest(*new LaunchState);
  return launch;
}

detail::SingleInstance& singleInstance()
{
  static auto* instance = new detail::SingleInstance;
  return *instance;
}

// Files as one open-documents event, each URL as a get-URL event.
void deliverAsAppleEvents(const detail::LaunchArguments& documents)
{
  auto& manager = NSAppleEventManager::shared();
  if (!documents.files.empty()) {
    auto list = NSAppleEventDescriptor::list();
    for (const auto& file : documents.files)
      list->insert(NSAppleEventDescriptor::descriptor(file), 0);
    auto event = NSAppleEventDescriptor::appleEvent(kCoreEventClass, kAEOpenDocuments);
    event->setParam(list, keyDirectObject);
    manager.dispatch(event);
  }
  for (const auto& url : documents.urls) {
    auto event = NSAppleEventDescriptor::appleEvent(kInternetEventClass, kAEGetURL);
    event->setParam(NSAppleEventDescriptor::descriptor(url), keyDirectObject);
    manager.dispatch(event);
  }
}

// A later start's documents: delivered at once when launching is over, else after it.
void receiveHandedOver(detail::LaunchArguments documents)
{
  if (!state().launched) {
    state().pending.push_back(std::move(documents));
    return;
  }
  // Starting the application again brings it forward.
  NSApp->activate(true);
  if (auto key = NSApp->keyWindow() ? NSApp->keyWindow() : NSApp->mainWindow())
    key->makeKeyAndOrderFront(std::any());
  deliverAsAppleEvents(documents);
}

void buildMainScene()
{
  NSStoryboard storyboard("Main");
  auto& objects = state().sceneObjects;
  if (NSStoryboard::hasScene("Main", "Application")) {
    auto delegateObject = storyboard.instantiateController("Application");
    if (auto delegate = std::dynamic_pointer_cast<NSApplicationDelegate>(delegateObject)) {
      objects.push_back(delegateObject);
      NSApp->setDelegate(delegate);
    } else {
      std::fprintf(stderr, "The \"Application\" scene of \"Main\" built no application delegate\n");
    }
  }
  auto initial = storyboard.instantiateInitialController();
  if (!initial)
    return;
  objects.push_back(initial);
  if (auto controller = std::dynamic_pointer_cast<NSWindowController>(initial)) {
    controller->window(); // loads it: windowDidLoad
    controller->showWindow(controller);
  }
}

void launch(const detail::LaunchArguments& documents)
{
  auto app = NSApplication::shared();
  buildMainScene();
  if (auto delegate = app->delegate())
    delegate->applicationWillFinishLaunching(*app);
  if (auto delegate = app->delegate(); delegate && !documents.files.empty())
    delegate->application(*app, documents.files);
  if (auto delegate = app->delegate())
    delegate->applicationDidFinishLaunching(*app);
  state().launched = true;
  app->activate(true);
  const std::vector<std::string> urls = documents.urls;
  DispatchQueue::main().async([urls] {
    deliverAsAppleEvents({{}, urls});
    auto pending = std::move(state().pending);
    state().pending.clear();
    for (auto& handedOver : pending)
      receiveHandedOver(std::move(handedOver));
  });
}

std::string workingDirectory() { return QDir::currentPath().toStdString(); }

} // namespace

void NSApplicationRunBeforeLaunch(std::function<void()> hook) { beforeLaunchHooks().push_back(std::move(hook)); }

int NSApplicationMain(int argc, char** argv)
{
  std::vector<std::string> arguments;
  if (runContext() != RunContext::live) {
    assertMainThread("NSApplicationMain");
    for (int i = 1; i < argc; ++i)
      arguments.emplace_back(argv[i]);
    launch(detail::LaunchArguments::parse(arguments, workingDirectory()));
    return NSApp->run();
  }

  try {
    NSApplication::startLive(argc, argv, [] {
      for (const auto& hook : beforeLaunchHooks())
        hook();
    });
  } catch (const BundleError& error) {
    std::fprintf(stderr, "Cannot start: %s\n", error.what());
    return 1;
  }
  // Qt has taken its own options out of the list.
  const QStringList remaining = QCoreApplication::arguments();
  for (qsizetype i = 1; i < remaining.size(); ++i)
    arguments.push_back(remaining[i].toStdString());
  const auto documents = detail::LaunchArguments::parse(arguments, workingDirectory());

  int exitCode = 0;
  if (detail::SingleInstance::handOver(Bundle::main().bundleIdentifier(), documents, singleInstance(),
                                       receiveHandedOver, exitCode))
    return exitCode;
  launch(documents);
  return NSApp->run();
}
