#pragma once

#include <cstdint>

// Work the chapter reader does whose amount hostile markup could drive up, counted on the
// reading thread so tests can check it stays in proportion to the document.
namespace ReadingWork {

struct Counts {
  std::uint64_t framesStyled = 0;         // open elements looked at to style the text
  std::uint64_t declarationCharacters = 0; // characters searched to find a declaration's end
  std::uint64_t elementsSearched = 0;      // lookups of the open element a tag closes
  std::uint64_t linkCharactersCompared = 0; // to tell whether text goes on in a link's run
};

inline thread_local Counts counts;

} // namespace ReadingWork
