#include "core/mac/util/BookHistory.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/store/StorageEntity.h"

namespace {

std::string removingAll(std::string text, const std::string& part)
{
  if (part.empty())
    return text;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

} // namespace

BookHistory::BookHistory(std::shared_ptr<StorageEntity> bookHistoryEntity, std::string prequel)
    : bookHistoryEntity(std::move(bookHistoryEntity)), _prequel(std::move(prequel))
{
}

std::string BookHistory::focusedItemISBN() const
{
  return bookHistoryEntity ? bookHistoryEntity->getText(_prequel + "_focusedItemISBN") : std::string();
}

void BookHistory::addBook(const std::string& isbn)
{
  if (bookHistoryEntity)
    bookHistoryEntity->getOrCreateChild(_prequel + isbn);
}

std::vector<std::shared_ptr<BookViewModel>> BookHistory::orderedBooks() const
{
  assertMainThread();
  std::vector<std::shared_ptr<BookViewModel>> result;
  if (!books || !bookHistoryEntity)
    return result;
  const auto count = bookHistoryEntity->childCount();
  for (std::int64_t index = 0; index < count; ++index) {
    const auto child = bookHistoryEntity->getChild(index);
    if (!child)
      continue;
    const auto id = removingAll(child->name(), _prequel);
    std::shared_ptr<BookViewModel> match;
    int matches = 0;
    for (const auto& book : *books)
      if (book && book->bookid() == id) {
        match = book;
        ++matches;
      }
    if (matches == 1)
      result.push_back(match);
  }
  return result;
}
