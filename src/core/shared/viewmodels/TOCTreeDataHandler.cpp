#include "core/shared/viewmodels/TOCTreeDataHandler.h"

#include "core/shared/viewmodels/TOCItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel2.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"

TOCTreeDataHandler::Rows TOCTreeDataHandler::initialItems(TableOfContentsItemViewModel2& root)
{
  nodes = buildNodes(root);
  initialNodes = nodes;
  return visibleItems(TOCExpandedCollapsedState::expanded);
}

TOCTreeDataHandler::Rows TOCTreeDataHandler::buildNodes(TableOfContentsItemViewModel2& root)
{
  const auto& collection = *root.collection();
  return buildChildNodes(collection, root.token(), collection.getDepth(root.token()) + 1);
}

TOCTreeDataHandler::Rows TOCTreeDataHandler::buildChildNodes(const JQTableOfContentsCollection& collection,
                                                             const JQTableOfContentsToken& of, std::int32_t depth)
{
  Rows rows;
  if (!collection.hasChildren(of))
    return rows;
  for (const auto& token : collection.getChildren(of)) {
    auto row = std::make_shared<TOCItemViewModel>();
    row->id = token.id();
    row->nodeLevel = depth;
    row->parentId = of.id();
    row->pageLabel = collection.getPageLabel(token);
    row->title = collection.getTitle(token);
    row->bookLocation = collection.getBookLocation(token);
    row->isSelected = false;
    row->isMarked = false;
    row->isExpanded.accept(false);
    row->nodeChildren = buildChildNodes(collection, token, depth + 1);
    rows.push_back(std::move(row));
  }
  return rows;
}

TOCTreeDataHandler::Rows TOCTreeDataHandler::visibleItems(TOCExpandedCollapsedState state)
{
  unmarkAll(nodes);
  Rows visible;
  appendVisibleItems(nodes, state, visible);
  return visible;
}

void TOCTreeDataHandler::appendVisibleItems(const Rows& rows, TOCExpandedCollapsedState state, Rows& into)
{
  for (const auto& row : rows) {
    into.push_back(row);
    row->isMarked = false;
    if (state == TOCExpandedCollapsedState::collapsed)
      row->isExpanded.accept(false);
    else if (state == TOCExpandedCollapsedState::none)
      row->isExpanded.accept(true);
    if (!row->nodeChildren)
      continue;
    const auto expanded = row->isExpanded.value();
    if (!expanded)
      continue;
    if (*expanded) {
      appendVisibleItems(*row->nodeChildren, state, into);
      continue;
    }
    for (const auto& child : *row->nodeChildren) {
      child->isExpanded.accept(false);
      if (child->nodeChildren)
        collapseAll(*child->nodeChildren);
    }
  }
}

void TOCTreeDataHandler::unmarkAll(const Rows& rows)
{
  for (const auto& row : rows) {
    row->isMarked = false;
    if (row->nodeChildren)
      unmarkAll(*row->nodeChildren);
  }
}

void TOCTreeDataHandler::collapseAll(const Rows& rows)
{
  for (const auto& row : rows) {
    row->isExpanded.accept(false);
    if (row->nodeChildren)
      collapseAll(*row->nodeChildren);
  }
}
