#pragma once

#include <string>

// A shared highlighter of another person that accounts can subscribe to.
struct RemoteHighlighter {
  std::string guid;
  std::string ownerName;
  std::string label;
  int color = 0; // a JQHighlighterColorEnum value
};
