#pragma once

#include "platform/lexivane/content/JQAttributionFormatEnum.h"

#include <cstdint>
#include <string>

// Citations of a book in the four styles the citation popup offers, and the bare page
// address. Pieces that are missing ("" or edition 0) are left out with their
// punctuation.
namespace BookCitation {

struct Fields {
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

// MLA, APA, Harvard and Vancouver end with the disclaimer, when there is one, on a
// line of its own; none gives the page address alone.
std::string compose(const Fields& fields, JQAttributionFormatEnum format);

} // namespace BookCitation
