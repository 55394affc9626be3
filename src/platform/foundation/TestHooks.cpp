#include "platform/foundation/TestHooks.h"

#include <atomic>
#include <vector>

namespace {
std::vector<std::function<void()>>& beforeHooks()
{
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
std::vector<std::function<void()>>& afterHooks()
{
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
std::atomic<RunContext> currentContext{RunContext::live};
} // namespace

namespace TestHooks {

void beforeEachTest(std::function<void()> reset) { beforeHooks().push_back(std::move(reset)); }
void afterEachTest(std::function<void()> check) { afterHooks().push_back(std::move(check)); }

void runBeforeEachTest()
{
  for (std::size_t i = 0; i < beforeHooks().size(); ++i)
    beforeHooks()[i]();
}

void runAfterEachTest()
{
  for (std::size_t i = 0; i < afterHooks().size(); ++i)
    afterHooks()[i]();
}

} // namespace TestHooks

RunContext runContext() { return currentContext.load(); }
void setRunContext(RunContext context) { currentContext.store(context); }
