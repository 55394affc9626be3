#pragma once

// The reader window's own storyboard scenes: the book container and the reader overview.
void registerReaderScenes();
