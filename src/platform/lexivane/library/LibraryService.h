#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/library/JQCategoryKindEnum.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Book;
class JQBookSearchResults;
class JQCategory;

// The signed-in account's library: its books (with the side-loaded ones of this
// device), its collections, their sync with the service, and library search.
class LibraryService {
public:
  virtual ~LibraryService() = default;

  virtual bool isValid() const = 0;
  virtual std::int64_t bookCount() const = 0;
  virtual Observable<void> observeBookListChanged() const = 0;
  virtual Observable<std::string> observeBookActivity() const = 0;
  virtual Observable<std::shared_ptr<JQCategory>> observeBookListCategoryChanged() const = 0;

  virtual Task<std::vector<std::shared_ptr<JQCategory>>> getCollections(JQCategoryKindEnum kind) = 0;
  virtual Task<> addBook(std::string zpid, std::shared_ptr<JQCategory> collection) = 0;
  virtual Task<> removeBook(std::string zpid, std::shared_ptr<JQCategory> collection) = 0;
  virtual std::shared_ptr<Book> getBook(const std::string& path) = 0;
  virtual void scanForSideLoadedBooks() = 0;
  // Why the last scan refused the side-loaded file of that name (the path's last
  // component); "" for a file it took up or has not seen.
  virtual std::string sideLoadedRefusal(const std::string& path) const = 0;
  virtual Task<> refresh(ProgressHandler progress) = 0;
  virtual Task<std::vector<std::shared_ptr<Book>>> getBooks(std::shared_ptr<JQCategory> category,
                                                            JQLibraryFilterEnum filter,
                                                            JQLibrarySortOrderEnum sortBy) = 0;
  virtual Task<bool> isBookInCategory(std::string bookId, std::shared_ptr<JQCategory> category) = 0;
  virtual Task<std::vector<std::shared_ptr<JQBookSearchResults>>>
  search(std::string query, std::vector<std::shared_ptr<Book>> books, JQSearchOptionEnum option) = 0;
};
