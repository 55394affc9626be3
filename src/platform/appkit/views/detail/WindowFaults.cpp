#include "platform/appkit/views/detail/WindowFaults.h"

#include "platform/foundation/TestHooks.h"

#include <set>

namespace detail::WindowFaults {

namespace {
std::set<Call>& armed()
{
  static auto& calls = TestHooks::clearedBeforeEachTest(*new std::set<Call>);
  return calls;
}
} // namespace

void arm(Call call) { armed().insert(call); }

bool takeArmed(Call call) { return armed().erase(call) > 0; }

} // namespace detail::WindowFaults
