#include "core/shared/viewmodels/BookViewModel.h"

#include <functional>

BookViewModel::BookViewModel(std::string bookid) : bookid_(std::move(bookid)) {}

std::size_t BookViewModel::hash() const { return std::hash<std::string>{}(bookid_); }

std::optional<bool> BookViewModel::matches(const RowIdentity& item) const
{
  const auto* book = dynamic_cast<const BookViewModel*>(&item);
  if (!book)
    return std::nullopt;
  return *this == *book;
}
