#pragma once

// Registers the popup screens under their class names in the storyboards that hold
// them ("Common", "Navbar", "FigureViewer", "Library", "Home", "Auth").
void registerPopupScenes();
