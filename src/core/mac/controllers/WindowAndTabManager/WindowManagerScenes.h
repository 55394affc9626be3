#pragma once

// Registers the scenes of the main window's screens: the launch screen ("Main") and the
// library's loading screen ("Library"), under their class names. The application's
// start-up calls it once, and so does any test that shows those screens.
void registerWindowManagerScenes();
