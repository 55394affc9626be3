#pragma once

// The scenes of the library window's pages and panels: the top controller and the
// shelf page ("Home"), the information panels and their tabs ("ViewPanel") with the
// tab buttons ("Preferences"), the search panel ("LibrarySearch"), the web pages and
// the downloads strip, popover and failure notice ("Library").
void registerLibraryPageScenes();
