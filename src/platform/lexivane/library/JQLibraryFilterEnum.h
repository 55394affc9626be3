#pragma once

// Which books of a list the library hands out.
enum class JQLibraryFilterEnum : int { all = 0, onDevice = 1, sideLoaded = 2, notOnDevice = 3 };
