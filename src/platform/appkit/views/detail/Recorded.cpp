#include "platform/appkit/views/detail/Recorded.h"

#include "platform/foundation/TestHooks.h"

namespace detail::Recorded {

int& beeps()
{
  static int count = 0;
  static auto& cleared = TestHooks::clearedBeforeEachTest(count);
  return cleared;
}

int& terminateRequests()
{
  static int count = 0;
  static auto& cleared = TestHooks::clearedBeforeEachTest(count);
  return cleared;
}

} // namespace detail::Recorded
