#pragma once

#include <string>

// The end of every path the application cannot continue from (no configuration, no
// session, no views, a window that cannot be made): a critical alert with the title
// and the description, then, once it is dismissed, the process stops with the
// description as its fatal error. Nothing is saved or cleaned up first. Main thread.
[[noreturn]] void presentFatalError(const std::string& withTitle, const std::string& description);
