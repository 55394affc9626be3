#include "platform/webkit/WebEngineLoader.h"

#include "platform/webkit/DeferredWebBackend.h"
#include "platform/webkit/detail/WebBackend.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <dlfcn.h>

namespace {

using EngineFactory = std::unique_ptr<WebBackend> (*)();
using ModuleStart = EngineFactory (*)();

QtMessageHandler passOn = nullptr;

// The engine's libraries warn that they are loaded after the application object, which
// is the point here; everything else they say passes.
void withoutLateStartWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
    return;
  passOn(type, context, message);
}

// Loaded once; none when the module cannot be.
EngineFactory engineFactory(const std::string& path)
{
  static const EngineFactory factory = [&]() -> EngineFactory {
    const std::string file =
        path.empty() ? (QCoreApplication::applicationDirPath() + "/" + WebEngineLoader::moduleName).toStdString() : path;
    passOn = qInstallMessageHandler(withoutLateStartWarning);
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    qInstallMessageHandler(passOn);
    if (!module) {
      std::fprintf(stderr, "Web view: the web engine could not be loaded: %s\n", dlerror());
      return nullptr;
    }
    const auto start = reinterpret_cast<ModuleStart>(dlsym(module, "lexishelfStartWebEngine"));
    if (!start) {
      std::fprintf(stderr, "Web view: %s is not the web engine's module\n", file.c_str());
      return nullptr;
    }
    return start();
  }();
  return factory;
}

} // namespace

namespace WebEngineLoader {

void useModule(std::string path)
{
  installWebBackendFactory([path] {
    return std::make_unique<DeferredWebBackend>([path] {
      const auto factory = engineFactory(path);
      return factory ? factory() : makeUnavailableWebBackend();
    });
  });
}

} // namespace WebEngineLoader
