#pragma once

#include <string>
#include <vector>

// A shared highlighter of another person that accounts can subscribe to.
struct RemoteHighlighter {
  std::string guid;
  std::string ownerName;
  std::string label;
  int color = 0; // a JQHighlighterColorEnum value
  struct Highlight {
    std::string bookId;
    std::string start; // location texts
    std::string end;
    std::string text;
    std::string note;
  };
  std::vector<Highlight> highlights; // what a subscriber sees of them
};
