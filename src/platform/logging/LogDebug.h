#pragma once

#include <string>

// The one debug-log call: the message goes unchanged (never read as a format) to the
// logging framework at debug level with the call site's file, function and line, then
// as the line "File.ext:line function() message" to the crash reporter's log. Any
// thread. A macro, so that the call site is the caller's and the function name is the
// plain one ("initLogger()", not a full signature).
#define logDebug(message) logDebugAt((message), __FILE__, __func__, __LINE__)

void logDebugAt(const std::string& message, const char* file, const char* function, int line);

// "File.ext:line function message", the crash reporter's form of a debug line.
std::string breadcrumbLine(const std::string& file, int line, const std::string& function,
                           const std::string& message);
