#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQBookVersionRecord.h"
#include "platform/lexivane/library/JQCategoryKindEnum.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/PassthroughSubject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AccountSession;
class AnnotationStore;
class Book;
class BookDownloads;
class JQAppConfig;
class JQBook;
class JQBookSearchResults;
class JQCategory;
class LexivaneDatabase;
class RemoteService;
struct BookSource;
struct RemoteAccount;
struct PackageInfo;

// The library of the session: the signed-in account's books and collections as last
// synced with the service, the side-loaded books of this device, the one JQBook object
// of each book, the packages read so far and the books' files on the device. Main
// thread only; file work runs on workers.
class LibraryStore : public std::enable_shared_from_this<LibraryStore> {
public:
  struct Settings {
    std::weak_ptr<LexivaneDatabase> database;
    std::shared_ptr<RemoteService> remote;
    std::shared_ptr<JQAppConfig> config;
    std::shared_ptr<AccountSession> accounts;
    std::function<Date()> clock;
    std::string libraryFolder;
    std::string cacheFolder;
    std::shared_ptr<AnnotationStore> annotations;
  };

  explicit LibraryStore(Settings settings);
  ~LibraryStore();
  LibraryStore(const LibraryStore&) = delete;
  LibraryStore& operator=(const LibraryStore&) = delete;

  bool isValid() const;
  std::int64_t bookCount() const;
  Observable<void> bookListChanged() const { return bookListChanged_; }
  Observable<std::string> bookActivity() const { return bookActivity_; }
  Observable<std::shared_ptr<JQCategory>> categoryChanged() const { return categoryChanged_; }

  Task<std::vector<std::shared_ptr<JQCategory>>> getCollections(JQCategoryKindEnum kind);
  Task<> changeMembership(std::string bookId, std::shared_ptr<JQCategory> collection, bool member);
  Task<std::vector<std::shared_ptr<Book>>> getBooks(std::shared_ptr<JQCategory> category, JQLibraryFilterEnum filter,
                                                    JQLibrarySortOrderEnum sortBy);
  Task<bool> isBookInCategory(std::string bookId, std::shared_ptr<JQCategory> category);
  std::shared_ptr<Book> getBook(const std::string& path);
  void scanForSideLoadedBooks();
  std::string sideLoadedRefusal(const std::string& path) const;
  Task<> refresh(ProgressHandler progress);
  Task<std::vector<std::shared_ptr<JQBookSearchResults>>> search(std::string query,
                                                                 std::vector<std::shared_ptr<Book>> books,
                                                                 JQSearchOptionEnum option);

  // The viewer opened a book of the library: it moves to the front of sort order 2.
  void bookWasOpened(const std::string& bookId, bool sideLoaded);

  // For the books.
  bool isDownloaded(const BookSource& book) const;
  std::string installedVersion(const BookSource& book) const;
  // The book's file on the device; "" when it is not there.
  std::string installedFile(const BookSource& book) const;
  Date acquiredOn(const BookSource& book) const;
  Task<> download(std::shared_ptr<JQBook> book, ProgressHandler progress);
  Task<JQBookVersionRecord> versionCheck(std::shared_ptr<JQBook> book);
  void deleteFromDevice(const JQBook& book);
  // A download installed a new version of the book.
  void bookInstalled(const std::string& bookId);

  // Session life cycle: start-up scans the side-loaded folder and drops unfinished
  // downloads; sign-out and shutdown cancel the running ones.
  void applicationStartup();
  void cancelDownloads();
  void memoryPressure();

  const Settings& settings() const { return settings_; }

private:
  struct Row;
  struct Listing;

  static Task<std::vector<std::shared_ptr<JQCategory>>> collectionsAfterTurn(std::shared_ptr<LibraryStore> self,
                                                                             JQCategoryKindEnum kind);
  static Task<> membershipAfterTurn(std::shared_ptr<LibraryStore> self, std::string bookId,
                                    std::shared_ptr<JQCategory> collection, bool member);
  static Task<std::vector<std::shared_ptr<Book>>> listBooks(std::shared_ptr<LibraryStore> self,
                                                            std::shared_ptr<JQCategory> category,
                                                            JQLibraryFilterEnum filter, JQLibrarySortOrderEnum sortBy);
  static Task<bool> membershipQuery(std::shared_ptr<LibraryStore> self, std::string bookId,
                                    std::shared_ptr<JQCategory> category);
  static Task<> refreshAfterLatency(std::shared_ptr<LibraryStore> self, ProgressHandler progress);
  static Task<std::vector<std::shared_ptr<JQBookSearchResults>>>
  searchAfterTurn(std::shared_ptr<LibraryStore> self, std::string query, std::vector<std::shared_ptr<Book>> books,
                  JQSearchOptionEnum option);
  static Task<JQBookVersionRecord> checkVersionAfterLatency(std::shared_ptr<LibraryStore> self,
                                                            std::shared_ptr<JQBook> book);

  std::shared_ptr<LexivaneDatabase> openDatabase() const;
  const std::string& requireAccount() const;
  std::optional<std::string> accountId() const;
  std::shared_ptr<JQCategory> category(LexivaneDatabase& database, const std::string& key) const;
  void ensureFavorites(LexivaneDatabase& database, const std::string& accountId);
  std::vector<Row> rows(LexivaneDatabase& database, const std::shared_ptr<JQCategory>& category);
  bool applySync(LexivaneDatabase& database, const std::string& accountId, const RemoteAccount& account);

  // Packages: which file describes a book, what it was read from, and the cache.
  struct PackageWanted {
    std::string key;
    std::string stamp;
    std::string file;
  };
  std::optional<PackageWanted> packageWanted(const std::string& bookId, bool sideLoaded) const;
  // A book's file on the device as its asset row names it.
  struct Asset {
    std::string path;
    std::string version;
    std::int64_t size = 0;
    double modified = 0;
  };
  // From its asset row (none: not on the device) and whether the installed file is there.
  std::optional<PackageWanted> packageWanted(const std::string& bookId, bool sideLoaded,
                                             const std::optional<Asset>& asset, bool installed) const;
  // The file an asset row names.
  std::string installedPath(const Asset& asset, bool sideLoaded) const;
  std::optional<std::shared_ptr<const PackageInfo>> cachedPackage(const PackageWanted& wanted);
  void keepPackage(const PackageWanted& wanted, std::shared_ptr<const PackageInfo> package, bool store);
  // `record` is the package's JSON.
  void storePackage(const PackageWanted& wanted, const std::string& record);
  std::shared_ptr<const PackageInfo> packageNow(const PackageWanted& wanted);
  std::shared_ptr<JQBook> book(const std::string& bookId, bool sideLoaded);
  std::shared_ptr<JQBook> book(const std::string& bookId, bool sideLoaded, const std::optional<PackageWanted>& wanted);
  std::shared_ptr<const BookSource> makeSource(const std::string& bookId, bool sideLoaded,
                                               const std::optional<PackageWanted>& wanted,
                                               std::shared_ptr<const PackageInfo> package, std::string stamp) const;

  std::optional<std::string> sideLoadedFolder() const;
  BookDownloads& downloads();
  void postBookListChanged() const;

  Settings settings_;
  PassthroughSubject<void> bookListChanged_;
  PassthroughSubject<std::string> bookActivity_;
  PassthroughSubject<std::shared_ptr<JQCategory>> categoryChanged_;
  NotificationCenter* listCenter_ = nullptr; // where listObserver_ is registered
  NotificationCenter::Token listObserver_;
  std::map<std::pair<bool, std::string>, std::weak_ptr<JQBook>> books_;
  std::map<std::string, std::pair<std::string, std::shared_ptr<const PackageInfo>>> packages_;
  // Side-loaded files the last scan refused, by file name, with the reason.
  std::map<std::string, std::string> refusedSideLoads_;
  std::shared_ptr<BookDownloads> downloads_;
};
