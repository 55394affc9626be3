#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class StorageEntity;

// An ordered list of books kept in a storage entity, one child per book named with
// the prefix and the book's id, plus the id of the book whose window had the focus.
// Removing books and clearing the list is done on the entity itself.
class BookHistory {
public:
  BookHistory(std::shared_ptr<StorageEntity> bookHistoryEntity, std::string prequel);

  std::shared_ptr<StorageEntity> bookHistoryEntity;
  std::string _prequel;
  // The candidates orderedBooks() picks from; none until a caller sets them.
  std::optional<std::vector<std::shared_ptr<BookViewModel>>> books;

  // Empty without an entity.
  std::string focusedItemISBN() const;
  // Keeps a book already in the list where it is.
  void addBook(const std::string& isbn);
  // The stored books in stored order, each taken from `books` when it holds it exactly once.
  std::vector<std::shared_ptr<BookViewModel>> orderedBooks() const;
};
