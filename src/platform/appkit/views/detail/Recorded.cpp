#include "platform/appkit/views/detail/Recorded.h"

#include "platform/appkit/views/NSDraggingSession.h"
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

std::vector<std::shared_ptr<NSDraggingSession>>& draggingSessions()
{
  static std::vector<std::shared_ptr<NSDraggingSession>> sessions;
  static auto& cleared = TestHooks::clearedBeforeEachTest(sessions);
  return cleared;
}

} // namespace detail::Recorded
