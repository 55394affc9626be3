#pragma once

#include <cstdint>
#include <vector>

// A book's cover as PNG bytes; a square cover is not portrait.
struct BookCoverItem {
  std::vector<std::uint8_t> pngData;
  bool isPortrait = false;

  bool operator==(const BookCoverItem&) const = default;
};
