#pragma once

// Registers the scenes of the kit's dialogs, indicator and small view controllers
// under their class names (storyboard "Common"). The application's start-up calls it
// once, and so does any test that makes those controllers.
void registerUIKitScenes();
