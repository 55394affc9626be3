#pragma once

// The reader preferences popup's scenes of the "Preferences" storyboard: the tab
// container and the two display panels.
void registerPreferencesScenes();
