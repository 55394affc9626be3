#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/library/JQCategoryKindEnum.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/Just.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Book;
class JQBookSearchResults;
class JQCategory;

// Lexivane's library service: the account's books and collections, their changes, the
// side-loaded books, the refresh with the service and library search. The live value
// makes a new service handle at every call and hands Lexivane's answers, streams and
// errors back as they are; the enumerations pass through uninterpreted. Main thread.
struct LibraryServiceClient {
  using Category = std::shared_ptr<JQCategory>;
  using Categories = std::vector<Category>;
  using Books = std::vector<std::shared_ptr<Book>>;
  using SearchResults = std::vector<std::shared_ptr<JQBookSearchResults>>;

  std::function<bool()> isValid =
      unimplemented<bool()>(DECLARATION("LibraryServiceClient.isValid"), placeholder(false));
  std::function<std::int64_t()> bookCount =
      unimplemented<std::int64_t()>(DECLARATION("LibraryServiceClient.bookCount"), placeholder(std::int64_t{0}));
  std::function<Observable<void>()> observeBookListChanged = unimplemented<Observable<void>()>(
      DECLARATION("LibraryServiceClient.observeBookListChanged"), placeholder(Observable<void>::empty()));
  std::function<Observable<std::string>()> observeBookActivity = unimplemented<Observable<std::string>()>(
      DECLARATION("LibraryServiceClient.observeBookActivity"), placeholder(Observable<std::string>::empty()));
  std::function<Observable<Category>()> observeBookListCategoryChanged = unimplemented<Observable<Category>()>(
      DECLARATION("LibraryServiceClient.observeBookListCategoryChanged"), placeholder(Observable<Category>::empty()));
  std::function<Task<Categories>(JQCategoryKindEnum)> getCollections =
      unimplemented<Task<Categories>(JQCategoryKindEnum)>(DECLARATION("LibraryServiceClient.getCollections"));
  // The book's identifier and the collection.
  std::function<Task<>(std::string, Category)> addBook =
      unimplemented<Task<>(std::string, Category)>(DECLARATION("LibraryServiceClient.addBook"));
  std::function<Task<>(std::string, Category)> removeBook =
      unimplemented<Task<>(std::string, Category)>(DECLARATION("LibraryServiceClient.removeBook"));
  // The book of a file on disk, or none.
  std::function<std::shared_ptr<Book>(const std::string&)> getBook =
      unimplemented<std::shared_ptr<Book>(const std::string&)>(DECLARATION("LibraryServiceClient.getBook"),
                                                                placeholder(std::shared_ptr<Book>()));
  // Why the last scan left a file of the side-loaded folder out, in a few words ("not a
  // ZIP"); empty for a file it took or never saw.
  std::function<std::string(const std::string&)> sideLoadedRefusal =
      unimplemented<std::string(const std::string&)>(DECLARATION("LibraryServiceClient.sideLoadedRefusal"),
                                                     placeholder(std::string()));
  std::function<void()> scanForSideLoadedBooks =
      unimplemented<void()>(DECLARATION("LibraryServiceClient.scanForSideLoadedBooks"));
  // The handler, when given, reaches Lexivane unchanged; none refreshes without reports.
  std::function<Task<>(ProgressHandler)> refresh =
      unimplemented<Task<>(ProgressHandler)>(DECLARATION("LibraryServiceClient.refresh"));
  // No category gives the account's whole list.
  std::function<Task<Books>(Category, JQLibraryFilterEnum, JQLibrarySortOrderEnum)> getBooks =
      unimplemented<Task<Books>(Category, JQLibraryFilterEnum, JQLibrarySortOrderEnum)>(
          DECLARATION("LibraryServiceClient.getBooks"));
  std::function<Task<bool>(std::string, Category)> isBookInCategory =
      unimplemented<Task<bool>(std::string, Category)>(DECLARATION("LibraryServiceClient.isBookInCategory"));
  // The query, the books to search and the option; one result per book.
  std::function<Task<SearchResults>(std::string, Books, JQSearchOptionEnum)> search =
      unimplemented<Task<SearchResults>(std::string, Books, JQSearchOptionEnum)>(
          DECLARATION("LibraryServiceClient.search"));
};

class DependencyValues;
const LibraryServiceClient& libraryService(const DependencyValues& values);
void setLibraryService(DependencyValues& values, LibraryServiceClient client);

// Tests and previews share one fixed value, built on first use: an invalid, empty
// library whose streams complete at once, with one sample collection, two sample books
// (new ones at every call) and no search results; nothing fails and nothing reports.
template <>
struct DependencyKey<LibraryServiceClient> {
  static LibraryServiceClient liveValue();
  static LibraryServiceClient testValue();
  static LibraryServiceClient previewValue() { return testValue(); }
};
