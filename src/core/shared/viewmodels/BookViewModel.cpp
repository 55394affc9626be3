#include "core/shared/viewmodels/BookViewModel.h"

#include "platform/lexivane/Book.h"
#include "platform/lexivane/JQBookMetadata.h"
#include "platform/foundation/Localization.h"

#include <functional>

BookViewModel::BookViewModel(std::string bookid) : bookid_(std::move(bookid)) {}

BookViewModel::BookViewModel(std::shared_ptr<Book> book) : bookid_(book ? book->id() : std::string()), book_(std::move(book))
{
}

std::string BookViewModel::getTitle() const
{
  const auto metadata = book_ ? book_->metadata() : nullptr;
  return metadata ? metadata->getTitle() : std::string();
}

std::string BookViewModel::contentKindDescription() const
{
  if (!book_)
    return {};
  switch (book_->contentKind()) {
  case JQContentKindEnum::pdf:
    return "PDF";
  case JQContentKindEnum::epub:
    return book_->isSideLoaded() ? "Sideloaded EPUB" : "EPUB";
  case JQContentKindEnum::other:
    return NSLocalizedString("Other");
  case JQContentKindEnum::deprecated:
    return NSLocalizedString("Deprecated");
  case JQContentKindEnum::undetermined:
    return "Undetermined";
  }
  return {};
}

Task<> BookViewModel::downloadAsset()
{
  if (book_)
    co_await book_->download(false, ProgressHandler{});
}

std::size_t BookViewModel::hash() const { return std::hash<std::string>{}(bookid_); }

std::optional<bool> BookViewModel::matches(const RowIdentity& item) const
{
  const auto* book = dynamic_cast<const BookViewModel*>(&item);
  if (!book)
    return std::nullopt;
  return *this == *book;
}
