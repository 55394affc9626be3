#pragma once

// Registers the scenes of the kit's dialogs, indicator, small view controllers and
// popup screens under their class names (storyboard "Common" and the popups' own).
// The application's start-up calls it once, and so does any test that makes those
// controllers.
void registerUIKitScenes();
