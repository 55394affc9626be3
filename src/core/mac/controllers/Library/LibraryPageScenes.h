#pragma once

// The scenes of the library window's pages and panels: the top controller, the shelf
// page with its grid, banner and resource kinds ("Home"), the information panels
// ("ViewPanel"), the search panel ("LibrarySearch"), the web pages, the empty shelf and
// the downloads strip, popover and failure notice ("Library").
void registerLibraryPageScenes();
