#pragma once

#include "platform/appkit/views/weak.h"

#include <string>

class NSTextView;

// The debug console: the text view of the software-update test panel while that panel
// is open, else empty. The panel registers its view here and clears it as it goes; being
// weak, the reference also empties itself when the view goes away. Main thread.
inline weak<NSTextView> debugConsoleTextView;

// Adds the line and a line feed to the debug console on a later main-thread turn; with
// no console registered then, the line is dropped. Any thread.
void appendToDebugConsole(const std::string& line);
