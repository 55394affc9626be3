#pragma once

#include <cstdint>

// One figure of a book: its number in book order, the same in every collection of that
// book's figures (the book's list and search hits alike).
struct JQFigureToken {
  std::int32_t id = 0;
  bool operator==(const JQFigureToken& other) const { return id == other.id; }
};
