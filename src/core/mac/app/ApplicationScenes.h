#pragma once

// Registers every storyboard scene of the application: the "Main" storyboard (the
// application delegate, the main menu and the window manager with its main window),
// the kit's "Common" controllers and each screen's own. main() calls it once before
// the application starts, and so does any test that launches the application.
void registerApplicationScenes();
