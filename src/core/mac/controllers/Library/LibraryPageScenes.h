#pragma once

// The scenes of the library window's pages and panels: the top controller, the shelf
// page with its grid, banner, resource kinds and feature tiles ("Home"), the
// information panels and their tabs ("ViewPanel") with the tab buttons
// ("Preferences"), the search panel ("LibrarySearch"), the web pages, the empty shelf and
// the downloads strip, popover and failure notice ("Library").
void registerLibraryPageScenes();
