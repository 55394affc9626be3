// The entry of the web engine's module (see WebEngineLoader), which the application
// loads when its first web view is shown.
#include "platform/webkit/engine/WebEngine.h"

#include "platform/webkit/detail/WebBackend.h"

#include <QtGlobal>

#include <unistd.h>

namespace QtWebEngineCore {
// The engine's own start (its GL context shared with the windows), which it queues for
// the application object when it is linked into the program. Loaded later, it has to be
// asked.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

using WebEngineFactory = std::unique_ptr<WebBackend> (*)();

extern "C" Q_DECL_EXPORT WebEngineFactory lexishelfStartWebEngine()
{
  disableWebSandboxForSuperuser(::geteuid());
  exposeWebPagesToScreenReaders();
  registerWebEngineSchemes();
  QtWebEngineCore::initialize();
  return &makeWebEngineBackend;
}
