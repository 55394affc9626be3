#include "core/shared/viewmodels/TableOfContentsItemViewModel2.h"

#include "platform/lexivane/books/JQTableOfContentsCollection.h"

TableOfContentsItemViewModel2::TableOfContentsItemViewModel2(
    std::shared_ptr<const JQTableOfContentsCollection> collection, JQTableOfContentsToken token,
    std::int32_t parentId)
    : parentId(parentId), token_(token), collection_(std::move(collection))
{
}

const std::vector<std::shared_ptr<TableOfContentsItemViewModel2>>& TableOfContentsItemViewModel2::children()
{
  if (!children_) {
    children_.emplace();
    if (hasChildren())
      for (const auto& child : collection_->getChildren(token_))
        children_->push_back(std::make_shared<TableOfContentsItemViewModel2>(collection_, child, token_.id()));
  }
  return *children_;
}

std::optional<std::string> TableOfContentsItemViewModel2::title() const { return collection_->getTitle(token_); }

std::optional<JQBookLocation> TableOfContentsItemViewModel2::location() const
{
  return collection_->getBookLocation(token_);
}

std::string TableOfContentsItemViewModel2::pageLabel() const { return collection_->getPageLabel(token_); }
bool TableOfContentsItemViewModel2::hasChildren() const { return collection_->hasChildren(token_); }

std::string TableOfContentsItemViewModel2::description()
{
  std::string text;
  describe(text, 0);
  return text;
}

void TableOfContentsItemViewModel2::describe(std::string& into, int depth)
{
  into.append(static_cast<std::size_t>(depth), '\t').append(title().value_or(std::string())).append(":\n");
  for (const auto& child : children())
    child->describe(into, depth + 1);
}
