#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"

#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/dependencies/mocks/MockBookMetadata.h"
#include "core/shared/dependencies/mocks/MockJQCategory.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/reactive/operators/Just.h"

namespace {

using Category = LibraryServiceClient::Category;
using Books = LibraryServiceClient::Books;

// The answer on a later turn of the main queue, as Lexivane's would come.
template <class T>
Task<T> later(T value)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  co_return value;
}

Task<> later()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
}

LibraryServiceClient makeMockValue()
{
  return {
      .isValid =
          [] {
            assertMainThread("LibraryServiceClient.isValid");
            return false;
          },
      .bookCount =
          [] {
            assertMainThread("LibraryServiceClient.bookCount");
            return std::int64_t{0};
          },
      .observeBookListChanged =
          [] {
            assertMainThread("LibraryServiceClient.observeBookListChanged");
            return Observable<void>::empty();
          },
      .observeBookActivity =
          [] {
            assertMainThread("LibraryServiceClient.observeBookActivity");
            return Observable<std::string>::empty();
          },
      .observeBookListCategoryChanged =
          [] {
            assertMainThread("LibraryServiceClient.observeBookListCategoryChanged");
            return Observable<Category>::empty();
          },
      .getCollections =
          [](JQCategoryKindEnum) {
            assertMainThread("LibraryServiceClient.getCollections");
            return later(LibraryServiceClient::Categories{std::make_shared<MockJQCategory>()});
          },
      .addBook =
          [](std::string, Category) {
            assertMainThread("LibraryServiceClient.addBook");
            return later();
          },
      .removeBook =
          [](std::string, Category) {
            assertMainThread("LibraryServiceClient.removeBook");
            return later();
          },
      .getBook =
          [](const std::string&) {
            assertMainThread("LibraryServiceClient.getBook");
            return std::shared_ptr<Book>();
          },
      .sideLoadedRefusal =
          [](const std::string&) {
            assertMainThread("LibraryServiceClient.sideLoadedRefusal");
            return std::string();
          },
      .scanForSideLoadedBooks = [] { assertMainThread("LibraryServiceClient.scanForSideLoadedBooks"); },
      .refresh =
          [](ProgressHandler) {
            assertMainThread("LibraryServiceClient.refresh");
            return later();
          },
      .getBooks =
          [](Category, JQLibraryFilterEnum, JQLibrarySortOrderEnum) {
            assertMainThread("LibraryServiceClient.getBooks");
            return later(Books{std::make_shared<MockBook>(false, std::make_shared<MockBookMetadata>()),
                               std::make_shared<MockBook>(false, std::make_shared<MockBookMetadata>())});
          },
      .isBookInCategory =
          [](std::string, Category) {
            assertMainThread("LibraryServiceClient.isBookInCategory");
            return later(false);
          },
      .search =
          [](std::string, Books, JQSearchOptionEnum) {
            assertMainThread("LibraryServiceClient.search");
            return later(LibraryServiceClient::SearchResults());
          },
  };
}

} // namespace

LibraryServiceClient DependencyKey<LibraryServiceClient>::testValue()
{
  static const LibraryServiceClient shared = makeMockValue();
  return shared;
}
