#include "platform/foundation/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex hookMutex;
FatalErrorHook& hookSlot()
{
  static FatalErrorHook hook;
  return hook;
}
} // namespace

void setFatalErrorHook(FatalErrorHook hook)
{
  std::lock_guard lock(hookMutex);
  hookSlot() = std::move(hook);
}

void fatalError(const std::string& message)
{
  FatalErrorHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = hookSlot();
  }
  if (hook)
    hook(message); // a test hook throws; if it returns we still stop
  std::fprintf(stderr, "Fatal error: %s\n", message.c_str());
  std::abort();
}
