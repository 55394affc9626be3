#include "platform/lexivane/books/JQPageLabelCollection.h"

#include "platform/lexivane/content/Navigation.h"

#include <utility>

namespace {

const BookNavigation::Page* pageOf(const BookNavigation& navigation, const JQPageLabelToken& token)
{
  if (token.id() < 1 || token.id() > static_cast<std::int32_t>(navigation.pages.size()))
    return nullptr;
  return &navigation.pages[static_cast<std::size_t>(token.id()) - 1];
}

} // namespace

JQPageLabelCollection::JQPageLabelCollection(std::shared_ptr<const BookNavigation> navigation)
    : navigation_(std::move(navigation))
{
}

std::vector<JQPageLabelToken> JQPageLabelCollection::tokens() const
{
  std::vector<JQPageLabelToken> tokens;
  for (std::int32_t id = 1; id <= count(); ++id)
    tokens.emplace_back(id);
  return tokens;
}

std::int32_t JQPageLabelCollection::count() const
{
  return static_cast<std::int32_t>(navigation_->pages.size());
}

std::string JQPageLabelCollection::getPageLabel(const JQPageLabelToken& token) const
{
  const auto* page = pageOf(*navigation_, token);
  return page ? page->label : "";
}

std::optional<JQBookLocation> JQPageLabelCollection::getBookLocation(const JQPageLabelToken& token) const
{
  const auto* page = pageOf(*navigation_, token);
  return page ? page->location : std::nullopt;
}

std::string JQPageLabelCollection::getChapterTitle(const JQPageLabelToken& token) const
{
  const auto* page = pageOf(*navigation_, token);
  return page && page->location ? navigation_->chapterTitleAt(*page->location) : "";
}
