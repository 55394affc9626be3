#pragma once

// Whether the application shows a dark appearance now; read afresh each time, on the
// main thread.
bool isDarkMode();
