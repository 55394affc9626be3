#pragma once

#include "core/shared/viewmodels/library_v2/Tab.h"

#include <memory>

class NSImage;

// The icon of a destination of the library window: Home's tinted in the brighter text
// colour, Explore's and search's as they are; My Library and Favorites have none.
// Looked up at each call. Main thread only.
std::shared_ptr<NSImage> icon(Tab tab);
