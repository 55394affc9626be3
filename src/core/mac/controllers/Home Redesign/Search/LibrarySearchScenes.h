#pragma once

// Registers the scenes of the "LibrarySearch" storyboard and the search box that the
// library search page shows.
void registerLibrarySearchScenes();
