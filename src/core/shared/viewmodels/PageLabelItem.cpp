#include "core/shared/viewmodels/PageLabelItem.h"

#include "platform/lexivane/books/JQPageLabelCollection.h"

PageLabelItem::PageLabelItem(JQPageLabelToken token, std::shared_ptr<const JQPageLabelCollection> collection)
    : token_(token), collection_(std::move(collection)),
      label_(collection_ ? collection_->getPageLabel(token_) : std::string()),
      location_(collection_ ? collection_->getBookLocation(token_) : std::nullopt)
{
}

std::string PageLabelItem::chapterTitle() const
{
  return collection_ ? collection_->getChapterTitle(token_) : std::string();
}
