#pragma once

// The "ReadAloud" storyboard: the player bar, the three settings pages and the
// onboarding page.
void registerReadAloudScenes();
