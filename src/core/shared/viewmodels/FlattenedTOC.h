#pragma once

#include "platform/lexivane/books/JQTableOfContentsToken.h"

#include <memory>
#include <vector>

class JQTableOfContentsCollection;

// A loaded table of contents with the entries to be listed flat, in order.
struct FlattenedTOC {
  std::shared_ptr<const JQTableOfContentsCollection> collection;
  std::vector<JQTableOfContentsToken> tokens;
};
