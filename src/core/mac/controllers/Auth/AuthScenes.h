#pragma once

// The "Auth" storyboard's scenes: the browser sign-in screen and the sign-in link screen.
void registerAuthScenes();
