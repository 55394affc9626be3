#pragma once

// Registers the scenes of the "LibrarySearch" storyboard that the library search makes.
void registerLibrarySearchScenes();
