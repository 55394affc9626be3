#pragma once

// What main() does before the application starts: registers every storyboard scene of
// the application (the "Main" storyboard with the application delegate, the main menu
// and the window manager with its main window; the kit's "Common" controllers; each
// screen's own) and installs the kit's accessibility rules for hidden text fields and
// image views. Any test that launches the application calls it too.
void prepareApplication();
