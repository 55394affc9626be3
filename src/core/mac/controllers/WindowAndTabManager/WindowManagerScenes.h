#pragma once

// Registers the scenes of the windows the window manager shows: the launch screen
// ("Main"), the library's loading screen ("Library") and the reader, review and figure
// windows ("Book", "Flashcards", "FigureViewer"). The application's start-up calls it
// once, and so does any test that shows them.
void registerWindowManagerScenes();
