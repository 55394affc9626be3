#pragma once

#include <string>

// Has assistive technologies speak the (already localised) message: an announcement
// request of high priority on the application's main window, else on its first window.
// With no window at all nothing is posted. Main thread only.
void announce(const std::string& message);
