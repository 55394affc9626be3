#pragma once

#include "platform/lexivane/books/JQFigureToken.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"

#include <vector>

// The figures under one entry of a table of contents, in book order.
struct JQTableOfContentsFigureGroup {
  JQTableOfContentsToken tocToken;
  std::vector<JQFigureToken> figureTokens;
};
