#pragma once

// The navigation bar's scenes in the "Navbar" and "Book" storyboards.
void registerNavBarScenes();
