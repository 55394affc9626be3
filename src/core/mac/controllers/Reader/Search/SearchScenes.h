#pragma once

// The in-book search's scenes in the "Search" storyboard: the panel, the search box and
// its rows, and the screens the panel shows.
void registerSearchScenes();
