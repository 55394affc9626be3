#pragma once

// Where the load of a table of contents stands.
enum class TOCState {
  loading = 0,
  hasValidTOC = 1,
  // The book has a table of contents without entries.
  invalidTOC = 2,
  error = 3,
};
