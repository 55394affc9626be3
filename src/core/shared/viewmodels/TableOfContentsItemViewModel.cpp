#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"

#include "platform/lexivane/books/JQTableOfContentsCollection.h"

TableOfContentsItemViewModel::TableOfContentsItemViewModel(
    std::shared_ptr<const JQTableOfContentsCollection> collection, JQTableOfContentsToken token)
    : title_(collection->getTitle(token).value_or(std::string())), token_(token), collection_(std::move(collection))
{
}

const std::vector<std::shared_ptr<TableOfContentsItemViewModel>>& TableOfContentsItemViewModel::children()
{
  if (!children_) {
    children_.emplace();
    if (hasChildren())
      for (const auto& child : collection_->getChildren(token_))
        children_->push_back(std::make_shared<TableOfContentsItemViewModel>(collection_, child));
  }
  return *children_;
}

std::optional<JQBookLocation> TableOfContentsItemViewModel::location() const
{
  return collection_->getBookLocation(token_);
}

std::string TableOfContentsItemViewModel::pageLabel() const { return collection_->getPageLabel(token_); }
std::int32_t TableOfContentsItemViewModel::kind() const { return collection_->getKind(token_); }
bool TableOfContentsItemViewModel::hasChildren() const { return collection_->hasChildren(token_); }

std::string TableOfContentsItemViewModel::description()
{
  std::string text;
  describe(text, 0);
  return text;
}

void TableOfContentsItemViewModel::describe(std::string& into, int depth)
{
  into.append(static_cast<std::size_t>(depth), '\t').append(title_).append(":\n");
  for (const auto& child : children())
    child->describe(into, depth + 1);
}
