#pragma once

#include <string>

// The desktop's web engine is a module of its own beside the program, loaded when the
// first web view is shown: linked into the program, it would map its libraries and
// start a GL context at every start, whether a web view ever shows or not.
namespace WebEngineLoader {

// "lexishelf-webengine.so" in the program's folder.
inline constexpr const char* moduleName = "lexishelf-webengine.so";

// From now on every web view starts the engine of that module (the program's folder
// when empty) the first time one of them is shown. A module that cannot be loaded
// leaves the views without an engine: each load fails, and the cause goes to the log.
void useModule(std::string path = {});

} // namespace WebEngineLoader
