#pragma once

// The scenes of the "Flashcards" storyboard.
void registerFlashcardsScenes();
