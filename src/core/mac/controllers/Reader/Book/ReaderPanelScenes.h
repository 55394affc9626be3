#pragma once

// Registers the scenes of the reader's split view, its host and the panel containers
// ("Book", "Common", "Highlighters"), the margin ("Gutter") and its study-question
// cards ("Askwyn"). The application's start-up calls it once, and so
// does any test that instantiates them from their storyboards.
void registerReaderPanelScenes();
