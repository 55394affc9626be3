#pragma once

#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"

#include <vector>

// The highlights under one entry of a table of contents, in reading order.
struct JQTableOfContentsHighlightGroup {
  JQTableOfContentsToken tocToken;
  std::vector<JQHighlightToken> highlightTokens;
};
