#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Bundle.h"
#include "platform/update/UpdateAlertPanel.h"
#include "platform/update/Updater.h"
#if LEXISHELF_WEB_ENGINE
#include "platform/webkit/engine/WebEngine.h"
#endif

#include <cstdio>
#include <cstdlib>

namespace {

bool hasDisplay()
{
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform)
    return true;
  return (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
         (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
}

// Until the application's own delegate exists: closing the last window quits.
class StartDelegate : public NSObject, public NSApplicationDelegate {
public:
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
  if (!hasDisplay()) {
    std::fprintf(stderr,
                 "No display found. Start the application inside a desktop session, or without a "
                 "screen with:\n  QT_QPA_PLATFORM=offscreen ./run\n");
    return 2;
  }
  std::string name;
  try {
#if LEXISHELF_WEB_ENGINE
    NSApplication::startLive(argc, argv, [] { prepareWebEngine(); });
#else
    NSApplication::startLive(argc, argv);
#endif
    name = Bundle::main().bundleName();
  } catch (const BundleError& error) {
    std::fprintf(stderr, "Cannot start: %s\n", error.what());
    return 1;
  }
  auto delegate = make<StartDelegate>();
  NSApp->setDelegate(delegate);
  Updater::setAlertPresenter(presentUpdateAlert);

  auto window = make<NSWindow>(NSRect{0, 0, 1024, 720});
  window->setTitle(name);
  window->center();
  window->makeKeyAndOrderFront({});
  NSApp->activate(true);
  return NSApp->run();
}
