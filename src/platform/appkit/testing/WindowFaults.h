#pragma once

// Makes the next close() or makeKeyAndOrderFront(_:) of any window raise an
// NSException before it does anything, so that a caller's recovery can be tested.
namespace WindowFaults {

void raiseOnNextClose();
void raiseOnNextMakeKeyAndOrderFront();

} // namespace WindowFaults
