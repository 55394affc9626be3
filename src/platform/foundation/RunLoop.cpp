#include "platform/foundation/RunLoop.h"

#include "platform/foundation/MainThread.h"

RunLoop& RunLoop::main()
{
  static RunLoop loop;
  return loop;
}

RunLoop& RunLoop::current()
{
  assertMainThread("RunLoop::current");
  return main();
}

void RunLoop::add(const std::shared_ptr<Timer>&, Mode) { assertMainThread("RunLoop::add"); }
