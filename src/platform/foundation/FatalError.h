#pragma once

#include <functional>
#include <string>

// The programming-error stop. The application logs and aborts; tests replace the
// hook so that the failure becomes a test failure (the hook must not return then,
// it throws FatalErrorRaised).
using FatalErrorHook = std::function<void(const std::string& message)>;

[[noreturn]] void fatalError(const std::string& message);
void setFatalErrorHook(FatalErrorHook hook);

struct FatalErrorRaised {
  std::string message;
};
