#include "platform/lexivane/books/JQTableOfContentsCollection.h"

#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/content/Navigation.h"

#include <limits>
#include <utility>

namespace {

std::vector<JQTableOfContentsToken> tokensOf(const std::vector<std::int32_t>& ids)
{
  std::vector<JQTableOfContentsToken> tokens;
  tokens.reserve(ids.size());
  for (const auto id : ids)
    tokens.emplace_back(id);
  return tokens;
}

} // namespace

JQTableOfContentsCollection::JQTableOfContentsCollection(std::shared_ptr<const BookNavigation> navigation,
                                                         std::shared_ptr<const std::string> lastSearch)
    : navigation_(std::move(navigation)), lastSearch_(std::move(lastSearch))
{
}

std::vector<JQTableOfContentsToken> JQTableOfContentsCollection::tokensForLevel(std::int32_t level) const
{
  std::vector<JQTableOfContentsToken> tokens;
  for (std::size_t i = 0; i < navigation_->entries.size(); ++i)
    if (navigation_->entries[i].depth <= level)
      tokens.emplace_back(static_cast<std::int32_t>(i) + 1);
  return tokens;
}

std::vector<JQTableOfContentsToken> JQTableOfContentsCollection::tokens(std::int32_t which) const
{
  if (which == 0)
    return tokensOf(navigation_->topLevel);
  return tokensForLevel(std::numeric_limits<std::int32_t>::max());
}

std::optional<std::string> JQTableOfContentsCollection::getTitle(const JQTableOfContentsToken& token) const
{
  const auto* entry = navigation_->entry(token.id());
  if (!entry || entry->title.empty())
    return std::nullopt;
  return entry->title;
}

std::optional<JQBookLocation> JQTableOfContentsCollection::getBookLocation(const JQTableOfContentsToken& token) const
{
  const auto* entry = navigation_->entry(token.id());
  return entry ? entry->location : std::nullopt;
}

std::string JQTableOfContentsCollection::getPageLabel(const JQTableOfContentsToken& token) const
{
  const auto* entry = navigation_->entry(token.id());
  return entry && entry->location ? navigation_->pageLabelAt(*entry->location) : "";
}

std::int32_t JQTableOfContentsCollection::getKind(const JQTableOfContentsToken& token) const
{
  const auto* entry = navigation_->entry(token.id());
  return entry ? entry->kind : BookNavigation::chapter;
}

bool JQTableOfContentsCollection::hasChildren(const JQTableOfContentsToken& token) const
{
  return !getChildren(token).empty();
}

std::vector<JQTableOfContentsToken> JQTableOfContentsCollection::getChildren(const JQTableOfContentsToken& token) const
{
  if (token.id() == 0)
    return tokensOf(navigation_->topLevel);
  const auto* entry = navigation_->entry(token.id());
  return entry ? tokensOf(entry->children) : std::vector<JQTableOfContentsToken>{};
}

std::int32_t JQTableOfContentsCollection::getDepth(const JQTableOfContentsToken& token) const
{
  const auto* entry = navigation_->entry(token.id());
  return entry ? entry->depth : 0;
}

std::shared_ptr<JQBookSearchTermLocator> JQTableOfContentsCollection::getTableOfContentsTermLocator() const
{
  std::vector<std::string> terms;
  if (lastSearch_ && !lastSearch_->empty())
    terms.push_back(*lastSearch_);
  return std::make_shared<JQBookSearchTermLocator>(std::move(terms));
}
