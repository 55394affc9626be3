#pragma once

#include <memory>

class WebBackend;

// Makes the desktop's web engine the engine of every web view. Call it first in main(),
// before the application object exists: it registers the page-message scheme, which
// the engine accepts only then. The application loads the engine as a module instead
// (WebEngineLoader), whose entry does the same once the engine is first needed.
void prepareWebEngine();

// The schemes of page messages and mail links, known to the engine before it starts.
void registerWebEngineSchemes();

// The engine's sandbox cannot start for the superuser, and the engine then ends the whole
// process: run as root (effective user 0), web views go without it, unless the
// environment already says otherwise.
void disableWebSandboxForSuperuser(unsigned effectiveUser);

// The desktop's web engine behind one web view (see makeWebView): its own tests.
std::unique_ptr<WebBackend> makeWebEngineBackend();

// The engine keeps its pages from the desktop's screen readers on Linux unless told;
// call it before the engine starts.
void exposeWebPagesToScreenReaders();
