#pragma once

// The scenes of the home page's sections in the "Home" storyboard.
void registerHomeScenes();
