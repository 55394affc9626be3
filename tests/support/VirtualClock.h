#pragma once

#include "platform/foundation/MainScheduler.h"

namespace {

// The virtual clock the test main installs as the main scheduler. It sits in the anonymous
// namespace, as the tests that call it do, so that it never meets the C library's clock().
inline VirtualScheduler& clock() { return VirtualScheduler::current(); }

} // namespace
