#pragma once

// The scenes of the home page and its sections in the "Home" storyboard, and the
// side-loading panel's in the "OnBoarding" storyboard.
void registerHomeScenes();
