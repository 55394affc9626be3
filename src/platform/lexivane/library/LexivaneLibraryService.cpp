#include "platform/lexivane/library/LexivaneLibraryService.h"

#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/accounts/Session.h"

namespace {

std::shared_ptr<LibraryStore> library()
{
  const auto session = LexivaneSession::shared();
  return session ? session->library() : nullptr;
}

template <class T>
Task<T> notSignedIn()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  throw LexivaneError::notSignedIn();
}

} // namespace

bool LexivaneLibraryService::isValid() const
{
  const auto store = library();
  return store && store->isValid();
}

std::int64_t LexivaneLibraryService::bookCount() const
{
  const auto store = library();
  return store ? store->bookCount() : 0;
}

Observable<void> LexivaneLibraryService::observeBookListChanged() const
{
  const auto store = library();
  return store ? store->bookListChanged() : Observable<void>();
}

Observable<std::string> LexivaneLibraryService::observeBookActivity() const
{
  const auto store = library();
  return store ? store->bookActivity() : Observable<std::string>();
}

Observable<std::shared_ptr<JQCategory>> LexivaneLibraryService::observeBookListCategoryChanged() const
{
  const auto store = library();
  return store ? store->categoryChanged() : Observable<std::shared_ptr<JQCategory>>();
}

Task<std::vector<std::shared_ptr<JQCategory>>> LexivaneLibraryService::getCollections(JQCategoryKindEnum kind)
{
  const auto store = library();
  return store ? store->getCollections(kind) : notSignedIn<std::vector<std::shared_ptr<JQCategory>>>();
}

Task<> LexivaneLibraryService::addBook(std::string zpid, std::shared_ptr<JQCategory> collection)
{
  const auto store = library();
  return store ? store->changeMembership(std::move(zpid), std::move(collection), true) : notSignedIn<void>();
}

Task<> LexivaneLibraryService::removeBook(std::string zpid, std::shared_ptr<JQCategory> collection)
{
  const auto store = library();
  return store ? store->changeMembership(std::move(zpid), std::move(collection), false) : notSignedIn<void>();
}

std::shared_ptr<Book> LexivaneLibraryService::getBook(const std::string& path)
{
  const auto store = library();
  return store ? store->getBook(path) : nullptr;
}

void LexivaneLibraryService::scanForSideLoadedBooks()
{
  if (const auto store = library())
    store->scanForSideLoadedBooks();
}

std::string LexivaneLibraryService::sideLoadedRefusal(const std::string& path) const
{
  const auto store = library();
  return store ? store->sideLoadedRefusal(path) : "";
}

Task<> LexivaneLibraryService::refresh(ProgressHandler progress)
{
  const auto store = library();
  return store ? store->refresh(std::move(progress)) : notSignedIn<void>();
}

Task<std::vector<std::shared_ptr<Book>>> LexivaneLibraryService::getBooks(std::shared_ptr<JQCategory> category,
                                                                          JQLibraryFilterEnum filter,
                                                                          JQLibrarySortOrderEnum sortBy)
{
  const auto store = library();
  return store ? store->getBooks(std::move(category), filter, sortBy)
               : notSignedIn<std::vector<std::shared_ptr<Book>>>();
}

Task<bool> LexivaneLibraryService::isBookInCategory(std::string bookId, std::shared_ptr<JQCategory> category)
{
  const auto store = library();
  return store ? store->isBookInCategory(std::move(bookId), std::move(category)) : notSignedIn<bool>();
}

Task<std::vector<std::shared_ptr<JQBookSearchResults>>>
LexivaneLibraryService::search(std::string query, std::vector<std::shared_ptr<Book>> books, JQSearchOptionEnum option)
{
  const auto store = library();
  return store ? store->search(std::move(query), std::move(books), option)
               : notSignedIn<std::vector<std::shared_ptr<JQBookSearchResults>>>();
}
