#pragma once

#include "platform/lexivane/JQHighlightToken.h"
#include "platform/lexivane/JQTableOfContentsToken.h"

#include <vector>

// The highlights under one entry of a table of contents, in reading order.
struct JQTableOfContentsHighlightGroup {
  JQTableOfContentsToken tocToken;
  std::vector<JQHighlightToken> highlightTokens;
};
