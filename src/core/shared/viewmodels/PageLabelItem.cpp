#include "core/shared/viewmodels/PageLabelItem.h"

#include "platform/lexivane/books/JQPageLabelCollection.h"

std::string PageLabelItem::label() const { return collection ? collection->getPageLabel(token) : std::string(); }

std::string PageLabelItem::chapterTitle() const
{
  return collection ? collection->getChapterTitle(token) : std::string();
}

std::optional<JQBookLocation> PageLabelItem::location() const
{
  return collection ? collection->getBookLocation(token) : std::nullopt;
}
