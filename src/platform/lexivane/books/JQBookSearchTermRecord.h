#pragma once

#include <string>

// One piece of a text a term locator split: `term` is the search term it matched, ""
// for text between matches.
struct JQBookSearchTermRecord {
  std::string text;
  std::string term;

  bool operator==(const JQBookSearchTermRecord&) const = default;
};
