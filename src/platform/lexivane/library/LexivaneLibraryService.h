#pragma once

#include "platform/lexivane/library/LibraryService.h"

// A cheap handle over the shared session's library: every call asks the shared session
// afresh. Without a session it answers as signed out: not valid, no books, streams
// that never deliver, and asynchronous members that fail with notSignedIn.
class LexivaneLibraryService : public LibraryService {
public:
  // Valid once a refresh of the signed-in account has ended, well or not.
  bool isValid() const override;
  // The number of books getBooks(none, all, ...) gives.
  std::int64_t bookCount() const override;
  // An event with each book-list notification.
  Observable<void> observeBookListChanged() const override;
  // "" when the library changed; a book id when a book of the account was opened.
  Observable<std::string> observeBookActivity() const override;
  // The collection after each change of its books.
  Observable<std::shared_ptr<JQCategory>> observeBookListCategoryChanged() const override;

  // The account's collections of that kind in the service's order; the favourites
  // begin with one named "Favorites", which every account has.
  Task<std::vector<std::shared_ptr<JQCategory>>> getCollections(JQCategoryKindEnum kind) override;
  // Idempotent. notFound for a collection the account does not have or a book that is
  // not in its library (side-loaded books have no collections).
  Task<> addBook(std::string zpid, std::shared_ptr<JQCategory> collection) override;
  Task<> removeBook(std::string zpid, std::shared_ptr<JQCategory> collection) override;
  // The side-loaded book whose file name is the path's last component, else the
  // account's book with that id (with or without its file extension), else none.
  std::shared_ptr<Book> getBook(const std::string& path) override;
  // Takes up the readable EPUB files of the side-loaded folder and drops the books whose
  // file went; files that do not open are logged and left out.
  void scanForSideLoadedBooks() override;
  std::string sideLoadedRefusal(const std::string& path) const override;
  // Syncs the account's library with the service after its latency, reporting progress
  // 0, 0.25, ... 1; throws taskFailed(1, 503) while offline. The library is valid
  // afterwards, also when it failed.
  Task<> refresh(ProgressHandler progress) override;
  // The account's books (with the side-loaded ones) or a collection's, filtered and
  // sorted; ties go by id.
  Task<std::vector<std::shared_ptr<Book>>> getBooks(std::shared_ptr<JQCategory> category, JQLibraryFilterEnum filter,
                                                    JQLibrarySortOrderEnum sortBy) override;
  // False for none.
  Task<bool> isBookInCategory(std::string bookId, std::shared_ptr<JQCategory> category) override;
  // One result per book, in their order: option 0 compares the trimmed query with
  // titles and authors, letter case and accents aside. The books' text is searched once
  // chapters can be read; until then option 1 finds no text.
  Task<std::vector<std::shared_ptr<JQBookSearchResults>>> search(std::string query,
                                                                 std::vector<std::shared_ptr<Book>> books,
                                                                 JQSearchOptionEnum option) override;
};
