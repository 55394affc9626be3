#pragma once

// The "About" storyboard's scene: the About window's content.
void registerAboutScenes();
