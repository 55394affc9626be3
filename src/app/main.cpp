#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSApplicationDelegate.h"
#include "platform/appkit/app/NSApplicationMain.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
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

// Until the system's own application delegate and window manager exist, the "Main"
// scene is this delegate, which says what it was asked to open and quits with the
// last window, and an empty main window.
class StartDelegate : public NSObject, public NSApplicationDelegate {
public:
  bool applicationShouldTerminateAfterLastWindowClosed(NSApplication&) override { return true; }
  void application(NSApplication&, const std::vector<std::string>& filenames) override
  {
    for (const auto& name : filenames)
      std::fprintf(stderr, "application openFile %s\n", name.c_str());
  }
  void application(NSApplication&, const std::vector<URL>& urls) override
  {
    for (const auto& url : urls)
      std::fprintf(stderr, "application open url %s\n", url.absoluteString().c_str());
  }
};

class MainWindowController : public NSWindowController {
public:
  using NSWindowController::NSWindowController;
  void loadWindow() override
  {
    auto window = make<NSWindow>(NSRect{0, 0, 1024, 720});
    window->setTitle(Bundle::main().bundleName());
    window->center();
    setWindow(window);
  }
};

void registerScenes()
{
  NSStoryboard::registerScene("Main", "Application", [] { return make<StartDelegate>(); });
  NSStoryboard::registerScene("Main", "Main Window Controller", [] { return make<MainWindowController>(NSCoder{}); });
  NSStoryboard::setInitialScene("Main", "Main Window Controller");
}

} // namespace

int main(int argc, char** argv)
{
  if (!hasDisplay()) {
    std::fprintf(stderr,
                 "No display found. Start the application inside a desktop session, or without a "
                 "screen with:\n  QT_QPA_PLATFORM=offscreen ./run\n");
    return 2;
  }
#if LEXISHELF_WEB_ENGINE
  NSApplicationRunBeforeLaunch([] { prepareWebEngine(); });
#endif
  Updater::setAlertPresenter(presentUpdateAlert);
  registerScenes();
  return NSApplicationMain(argc, argv);
}
