#pragma once

// The size in points of the small windows of the launch screen and of the browser and
// link sign-in screens, which size and centre their window with it.
inline constexpr double signInWindowWidth = 400.0;
inline constexpr double signInWindowHeight = 300.0;
