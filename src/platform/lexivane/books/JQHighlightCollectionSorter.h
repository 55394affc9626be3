#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/lexivane/books/JQTableOfContentsHighlightGroup.h"

#include <memory>
#include <utility>
#include <vector>

class JQTableOfContentsCollection;

// Groups the highlights of one collection under a table of contents, on a worker.
class JQHighlightCollectionSorter {
public:
  // The highlights' tokens and starts, in reading order.
  explicit JQHighlightCollectionSorter(std::vector<std::pair<JQHighlightToken, JQBookLocation>> highlights);

  // One group per given entry, in the given order, empty ones included: a highlight goes
  // to the last entry at or before its start, one before every located entry to the
  // first given entry. Cancelling the awaiting task drops the result.
  Task<std::vector<JQTableOfContentsHighlightGroup>> groupAll(std::shared_ptr<JQTableOfContentsCollection> toc,
                                                              std::vector<JQTableOfContentsToken> tocTokens) const;

  // For tests: each result waits this long on the main scheduler before it is given.
  static void setResultDelayForTesting(double seconds);

private:
  std::shared_ptr<const std::vector<std::pair<JQHighlightToken, JQBookLocation>>> highlights_;
};
