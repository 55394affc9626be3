#pragma once

// What the kit only records under test, kept here so that test support can read it
// without production headers offering it. Emptied before each test.
namespace detail::Recorded {

int& beeps();
// Each terminate(_:) that went ahead.
int& terminateRequests();

} // namespace detail::Recorded
