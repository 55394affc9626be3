#pragma once

// The scenes of the library window's pages and panels: the top controller and the
// shelf page ("Home"), the information panels ("ViewPanel"), the search panel
// ("LibrarySearch") and the web pages ("Library").
void registerLibraryPageScenes();
