#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"

namespace {

using Category = LibraryServiceClient::Category;
using Books = LibraryServiceClient::Books;

// Each call makes its own handle and drops it, so nothing of the account outlives it.
template <class F>
auto withLibraryService(const char* endpoint, F&& operation)
{
  assertMainThread(endpoint);
  LexivaneLibraryService service;
  return operation(service);
}

// The asynchronous endpoints keep their handle in the coroutine's frame until Lexivane
// has answered or failed; errors reach the caller unchanged. Each awaited call is named
// first, so that a failure never meets a temporary inside the co_await.
Task<LibraryServiceClient::Categories> getCollections(JQCategoryKindEnum kind)
{
  assertMainThread("LibraryServiceClient.getCollections");
  LexivaneLibraryService service;
  auto collections = service.getCollections(kind);
  co_return co_await collections;
}

Task<> addBook(std::string zpid, Category collection)
{
  assertMainThread("LibraryServiceClient.addBook");
  LexivaneLibraryService service;
  auto added = service.addBook(std::move(zpid), std::move(collection));
  co_await added;
}

Task<> removeBook(std::string zpid, Category collection)
{
  assertMainThread("LibraryServiceClient.removeBook");
  LexivaneLibraryService service;
  auto removed = service.removeBook(std::move(zpid), std::move(collection));
  co_await removed;
}

Task<> refresh(ProgressHandler progress)
{
  assertMainThread("LibraryServiceClient.refresh");
  LexivaneLibraryService service;
  auto refreshed = service.refresh(std::move(progress));
  co_await refreshed;
}

Task<Books> getBooks(Category category, JQLibraryFilterEnum filter, JQLibrarySortOrderEnum sortBy)
{
  assertMainThread("LibraryServiceClient.getBooks");
  LexivaneLibraryService service;
  auto books = service.getBooks(std::move(category), filter, sortBy);
  co_return co_await books;
}

Task<bool> isBookInCategory(std::string bookId, Category category)
{
  assertMainThread("LibraryServiceClient.isBookInCategory");
  LexivaneLibraryService service;
  auto member = service.isBookInCategory(std::move(bookId), std::move(category));
  co_return co_await member;
}

Task<LibraryServiceClient::SearchResults> search(std::string query, Books books, JQSearchOptionEnum option)
{
  assertMainThread("LibraryServiceClient.search");
  LexivaneLibraryService service;
  auto results = service.search(std::move(query), std::move(books), option);
  co_return co_await results;
}

LibraryServiceClient makeLiveLibraryServiceClient()
{
  return {
      .isValid = [] { return withLibraryService("LibraryServiceClient.isValid", [](auto& s) { return s.isValid(); }); },
      .bookCount =
          [] { return withLibraryService("LibraryServiceClient.bookCount", [](auto& s) { return s.bookCount(); }); },
      .observeBookListChanged =
          [] {
            return withLibraryService("LibraryServiceClient.observeBookListChanged",
                                      [](auto& s) { return s.observeBookListChanged(); });
          },
      .observeBookActivity =
          [] {
            return withLibraryService("LibraryServiceClient.observeBookActivity",
                                      [](auto& s) { return s.observeBookActivity(); });
          },
      .observeBookListCategoryChanged =
          [] {
            return withLibraryService("LibraryServiceClient.observeBookListCategoryChanged",
                                      [](auto& s) { return s.observeBookListCategoryChanged(); });
          },
      .getCollections = &getCollections,
      .addBook = &addBook,
      .removeBook = &removeBook,
      .getBook =
          [](const std::string& path) {
            return withLibraryService("LibraryServiceClient.getBook", [&](auto& s) { return s.getBook(path); });
          },
      .sideLoadedRefusal =
          [](const std::string& path) {
            return withLibraryService("LibraryServiceClient.sideLoadedRefusal",
                                      [&](auto& s) { return s.sideLoadedRefusal(path); });
          },
      .scanForSideLoadedBooks =
          [] {
            withLibraryService("LibraryServiceClient.scanForSideLoadedBooks",
                               [](auto& s) { s.scanForSideLoadedBooks(); });
          },
      .refresh = &refresh,
      .getBooks = &getBooks,
      .isBookInCategory = &isBookInCategory,
      .search = &search,
  };
}

} // namespace

LibraryServiceClient DependencyKey<LibraryServiceClient>::liveValue()
{
  static const LibraryServiceClient shared = makeLiveLibraryServiceClient();
  return shared;
}
