#include "core/mac/app/PrepareApplication.h"
#include "platform/appkit/app/NSApplicationMain.h"
#include "platform/update/UpdateAlertPanel.h"
#include "platform/update/Updater.h"
#if LEXISHELF_WEB_ENGINE
#include "platform/webkit/WebEngineLoader.h"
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
  WebEngineLoader::useModule();
#endif
  Updater::setAlertPresenter(presentUpdateAlert);
  prepareApplication();
  return NSApplicationMain(argc, argv);
}
