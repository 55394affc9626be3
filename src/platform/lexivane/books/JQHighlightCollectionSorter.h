#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/lexivane/books/JQTableOfContentsHighlightGroup.h"

#include <memory>
#include <optional>
#include <string>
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
  Task<std::vector<JQTableOfContentsHighlightGroup>> groupAll(std::shared_ptr<const JQTableOfContentsCollection> toc,
                                                              std::vector<JQTableOfContentsToken> tocTokens) const;

  // For tests: each result waits this long on the main scheduler before it is given.
  static void setResultDelayForTesting(double seconds);
  // For tests: each grouping fails with this message (none: they succeed again).
  static void setFailureForTesting(std::optional<std::string> message);
  // For tests: results leave out the entries without highlights, as a grouping may.
  static void setOmitsEmptyGroupsForTesting(bool omits);

private:
  std::shared_ptr<const std::vector<std::pair<JQHighlightToken, JQBookLocation>>> highlights_;
};
