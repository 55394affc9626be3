#pragma once

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/reactive/PublishSubject.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A library service whose answers the test sets: the account's books, the favourites
// collection, failures, the validity and the refresh. Every asynchronous answer comes
// `latency` seconds later on the virtual clock; the calls are recorded.
class FakeLibraryService : public std::enable_shared_from_this<FakeLibraryService> {
public:
  struct Category : JQCategory {
    explicit Category(std::string name) : name(std::move(name)) {}
    std::string getName() const override { return name; }
    JQCategoryKindEnum getKind() const override { return JQCategoryKindEnum::favorites; }
    std::vector<std::shared_ptr<JQCategory>> getSubCategories() const override { return {}; }
    std::string name;
  };

  static std::shared_ptr<MockBook> book(const std::string& id, bool downloaded = true, bool sideLoaded = false)
  {
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = id;
    fields.title = "Title " + id;
    fields.author = "Author " + id;
    auto book = std::make_shared<MockBook>(downloaded, std::make_shared<JQBookMetadata>(std::move(fields)));
    book->_isSideLoaded = sideLoaded;
    return book;
  }

  LibraryServiceClient::Books books;
  // Brought into `books` by the next refresh.
  LibraryServiceClient::Books booksAfterRefresh;
  std::vector<std::string> favorites;
  bool hasFavoritesCollection = true;
  bool booksFail = false;
  bool addFails = false;
  bool searchFails = false;
  bool valid = true;
  bool refreshFails = false;
  double latency = 0.1;
  double refreshSeconds = 2;
  LibraryServiceClient::SearchResults searchResults;
  // "getBooks all", "getBooks favorites", "refresh", "addBook <id>", "removeBook <id>", "search <option>"
  std::vector<std::string> calls;
  PublishSubject<std::shared_ptr<JQCategory>> categoryChanges;
  // Activity on a book (its id), or a change of the book list ("").
  PublishSubject<std::string> activity;
  std::shared_ptr<JQCategory> collection = std::make_shared<Category>("Favorites");

  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  LibraryServiceClient client()
  {
    const auto self = shared_from_this();
    return {
        .isValid = [self] { return self->valid; },
        .observeBookActivity = [self] { return Observable<std::string>(self->activity); },
        .observeBookListCategoryChanged = [self] { return Observable<std::shared_ptr<JQCategory>>(self->categoryChanges); },
        .getCollections = [self](JQCategoryKindEnum) { return collections(self); },
        .addBook = [self](std::string id, std::shared_ptr<JQCategory>) { return change(self, "addBook", id); },
        .removeBook = [self](std::string id, std::shared_ptr<JQCategory>) { return change(self, "removeBook", id); },
        .getBook = [self](const std::string& path) {
          for (const auto& each : self->books)
            if (each->id() == path)
              return each;
          return std::shared_ptr<Book>();
        },
        .refresh = [self](ProgressHandler progress) { return refresh(self, std::move(progress)); },
        .getBooks = [self](std::shared_ptr<JQCategory> category, JQLibraryFilterEnum, JQLibrarySortOrderEnum) {
          return getBooks(self, category != nullptr);
        },
        .isBookInCategory = [self](std::string id, std::shared_ptr<JQCategory>) { return isFavorite(self, id); },
        .search = [self](std::string, LibraryServiceClient::Books, JQSearchOptionEnum option) {
          return search(self, static_cast<int>(option));
        },
    };
  }

private:
  static Task<> wait(double seconds)
  {
    auto pause = Task<>::sleep(seconds);
    co_await pause;
  }
  static Task<LibraryServiceClient::Categories> collections(std::shared_ptr<FakeLibraryService> self)
  {
    co_await wait(self->latency);
    if (self->booksFail)
      throw std::runtime_error("offline");
    co_return self->hasFavoritesCollection ? LibraryServiceClient::Categories{self->collection}
                                           : LibraryServiceClient::Categories{};
  }
  static Task<LibraryServiceClient::Books> getBooks(std::shared_ptr<FakeLibraryService> self, bool favorites)
  {
    self->calls.push_back(favorites ? "getBooks favorites" : "getBooks all");
    co_await wait(self->latency);
    if (self->booksFail)
      throw std::runtime_error("offline");
    if (!favorites)
      co_return self->books;
    LibraryServiceClient::Books result;
    for (const auto& id : self->favorites)
      result.push_back(book(id));
    co_return result;
  }
  static Task<bool> isFavorite(std::shared_ptr<FakeLibraryService> self, std::string id)
  {
    co_await wait(self->latency);
    co_return std::find(self->favorites.begin(), self->favorites.end(), id) != self->favorites.end();
  }
  static Task<> change(std::shared_ptr<FakeLibraryService> self, std::string what, std::string id)
  {
    self->calls.push_back(what + " " + id);
    co_await wait(self->latency);
    if (self->addFails)
      throw std::runtime_error("refused");
    if (what == "addBook")
      self->favorites.push_back(id);
    else
      std::erase(self->favorites, id);
  }
  static Task<> refresh(std::shared_ptr<FakeLibraryService> self, ProgressHandler progress)
  {
    self->calls.push_back("refresh");
    if (progress)
      progress(ProgressStarted{});
    co_await wait(self->refreshSeconds / 2);
    if (progress)
      progress(ProgressUpdate{0.5});
    co_await wait(self->refreshSeconds / 2);
    if (self->refreshFails)
      throw std::runtime_error("offline");
    if (progress)
      progress(ProgressUpdate{1.0});
    self->valid = true;
    if (!self->booksAfterRefresh.empty())
      self->books = self->booksAfterRefresh;
  }
  static Task<LibraryServiceClient::SearchResults> search(std::shared_ptr<FakeLibraryService> self, int option)
  {
    self->calls.push_back("search " + std::to_string(option));
    co_await wait(self->latency);
    if (self->searchFails)
      throw std::runtime_error("offline");
    co_return self->searchResults;
  }
};
