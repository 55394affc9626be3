#pragma once

#include <cstdint>
#include <vector>

// A body of bytes: a download, a file's contents, an encoded image.
using Data = std::vector<std::uint8_t>;
