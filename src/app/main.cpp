#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#if LEXISHELF_WEB_ENGINE
#include "platform/webkit/engine/WebEngine.h"
#endif

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>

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
  MainThread::markCurrentThreadAsMain();
#if LEXISHELF_WEB_ENGINE
  prepareWebEngine();
#endif
  QApplication app(argc, argv);
  QString name;
  try {
    name = QString::fromStdString(Bundle::main().bundleName());
  } catch (const BundleError& error) {
    std::fprintf(stderr, "Cannot start: %s\n", error.what());
    return 1;
  }
  QApplication::setApplicationName(name);
  QApplication::setQuitOnLastWindowClosed(true);
  MainScheduler::install(makeLiveScheduler());

  QMainWindow window;
  window.setWindowTitle(name);
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
