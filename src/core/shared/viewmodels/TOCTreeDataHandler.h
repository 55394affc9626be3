#pragma once

#include "core/shared/viewmodels/TOCExpandedCollapsedState.h"

#include <cstdint>
#include <memory>
#include <vector>

class JQTableOfContentsCollection;
class JQTableOfContentsToken;
class TOCItemViewModel;
class TableOfContentsItemViewModel2;

// Builds the rows of a table of contents and lists the visible ones.
class TOCTreeDataHandler {
public:
  using Rows = std::vector<std::shared_ptr<TOCItemViewModel>>;

  // The top-level rows of the current tree, and as first built.
  Rows nodes;
  Rows initialNodes;

  // Builds the tree (every row collapsed) and lists it.
  Rows initialItems(TableOfContentsItemViewModel2& root);
  Rows buildNodes(TableOfContentsItemViewModel2& root);
  // The rows whose ancestors are all expanded, in pre-order. `expanded` lists with each
  // row's own state, `collapsed` collapses every listed row first, `none` expands it.
  Rows visibleItems(TOCExpandedCollapsedState state);
  void appendVisibleItems(const Rows& rows, TOCExpandedCollapsedState state, Rows& into);
  void unmarkAll(const Rows& rows);
  void collapseAll(const Rows& rows);

private:
  Rows buildChildNodes(const JQTableOfContentsCollection& collection, const JQTableOfContentsToken& of,
                       std::int32_t depth);
};
