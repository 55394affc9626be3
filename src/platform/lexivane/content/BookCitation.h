#pragma once

#include "platform/lexivane/content/JQAttributionFormatEnum.h"

#include <cstdint>
#include <string>
#include <vector>

// Citations of a book in the four styles the citation popup offers, and the bare page
// address. Pieces that are missing ("" or edition 0) are left out with their
// punctuation.
namespace BookCitation {

struct Fields {
  // One or more names, "First Last" or "Last, First", apart by ";".
  std::string author;
  std::string title; // without its edition
  std::int32_t edition = 0;
  std::string publisher;
  std::string place;
  std::string year;
  std::string pageLabel;
  std::string url; // the page's address
  std::string disclaimer;
};

// "2nd ed."; "" for 0.
std::string editionText(std::int32_t edition);
// The year a date text begins with ("2020-03-04" gives "2020"); "" when it begins with none.
std::string yearOf(const std::string& date);

// One author's name as its family name and its given names.
struct Name {
  std::string family;
  std::vector<std::string> given;
};
// The names of an author text; empty pieces are dropped.
std::vector<Name> namesIn(const std::string& author);

// Each style names its authors, and orders its pieces, as its format line in the
// citation popup says. MLA, APA, Harvard and Vancouver end with the disclaimer, when there is one, on a
// line of its own; none gives the page address alone.
std::string compose(const Fields& fields, JQAttributionFormatEnum format);

} // namespace BookCitation
