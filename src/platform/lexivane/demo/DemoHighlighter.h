#pragma once

#include <string>
#include <vector>

// A shared highlighter of another person, with the highlights a subscriber sees.
struct DemoHighlighter {
  struct Highlight {
    std::string book;
    std::string start; // location texts
    std::string end;
    std::string text;
    std::string note;
  };

  std::string guid;
  std::string ownerName;
  std::string label;
  int color = 0;
  std::vector<Highlight> highlights;
};
