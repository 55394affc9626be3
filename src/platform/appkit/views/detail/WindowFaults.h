#pragma once

// Faults a test arms so that the next call of a window raises NSException, as the
// platform may; the kit itself never raises there. Disarmed before each test.
namespace detail::WindowFaults {

enum class Call { close, makeKeyAndOrderFront };

void arm(Call call);
// True once per arming: the caller raises.
bool takeArmed(Call call);

} // namespace detail::WindowFaults
