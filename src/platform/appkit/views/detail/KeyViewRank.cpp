#include "platform/appkit/views/detail/KeyViewRank.h"

namespace detail::KeyViewRank {

namespace {
LastResort& installed()
{
  static LastResort test = nullptr;
  return test;
}
} // namespace

void installLastResort(LastResort test) { installed() = test; }

bool isLastResort(const NSView& view) { return installed() && installed()(view); }

} // namespace detail::KeyViewRank
