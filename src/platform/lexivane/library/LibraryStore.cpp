#include "platform/lexivane/library/LibraryStore.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/library/BookDownloads.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/store/CollectionKeys.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/library/JQAssetEventsMonitor.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/base/LexivaneNotifications.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/TextSearch.h"
#include "platform/logging/OSLog.h"

#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using Value = LexivaneDatabase::Value;

// Side-loaded books are kept under their file name with this prefix, which no book id
// of the service can start with (ids have no ':').
constexpr std::string_view sideLoadedPrefix = "sideloaded:";

std::string storeKey(const std::string& bookId, bool sideLoaded)
{
  return sideLoaded ? std::string(sideLoadedPrefix) + bookId : bookId;
}

std::string text(const Value& value)
{
  const auto* stored = std::get_if<std::string>(&value);
  return stored ? *stored : std::string();
}

std::optional<double> number(const Value& value)
{
  if (const auto* real = std::get_if<double>(&value))
    return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&value))
    return static_cast<double>(*integer);
  return std::nullopt;
}

std::int64_t integer(const std::optional<Value>& value)
{
  const auto* stored = value ? std::get_if<std::int64_t>(&*value) : nullptr;
  return stored ? *stored : 0;
}

Task<> nextTurn()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
}

// Letter case and accents aside, as library sorting and search compare texts.
std::string folded(const std::string& value)
{
  const auto decomposed = QString::fromStdString(value).normalized(QString::NormalizationForm_D);
  QString plain;
  plain.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing)
      plain += c;
  return plain.toCaseFolded().toStdString();
}

std::string trimmed(const std::string& value)
{
  const auto begin = value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return "";
  return value.substr(begin, value.find_last_not_of(" \t\r\n") - begin + 1);
}

bool endsWithEpub(const std::string& name)
{
  constexpr std::string_view suffix = ".epub";
  return name.size() > suffix.size() &&
         std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

double modifiedSeconds(const fs::path& file, std::error_code& error)
{
  const auto stamp = fs::last_write_time(file, error);
  return std::chrono::duration<double>(stamp.time_since_epoch()).count();
}

std::string coverCacheName(const std::string& key, const std::string& stamp)
{
  const auto digest = QCryptographicHash::hash(QByteArray::fromStdString(key + "\n" + stamp),
                                               QCryptographicHash::Sha1);
  return digest.toHex().toStdString() + ".png";
}

void report(const ProgressHandler& progress, const ProgressEvent& event)
{
  if (progress)
    progress(event);
}

} // namespace

struct LibraryStore::Row {
  std::string id;
  bool sideLoaded = false;
  double addedAt = 0;
  std::optional<double> lastOpenedAt;
};

LibraryStore::LibraryStore(Settings settings) : settings_(std::move(settings))
{
  listCenter_ = &settings_.config->getNotificationCenter();
  listObserver_ = listCenter_->addObserver(
      JQUserEventsMonitor::UserBookListUpdatedNotification, {}, [this](const Notification&) {
        bookListChanged_.send();
        bookActivity_.send("");
      });
}

// Made on first use, when the store can be held weakly by the downloads it starts.
BookDownloads& LibraryStore::downloads()
{
  if (!downloads_)
    downloads_ = std::make_shared<BookDownloads>(BookDownloads::Settings{
        settings_.database, settings_.config, settings_.clock, settings_.libraryFolder,
        [weak = weak_from_this()](const std::string& bookId) {
          if (const auto store = weak.lock())
            store->bookInstalled(bookId);
        }});
  return *downloads_;
}

LibraryStore::~LibraryStore()
{
  listCenter_->removeObserver(listObserver_);
}

std::shared_ptr<LexivaneDatabase> LibraryStore::openDatabase() const
{
  auto database = settings_.database.lock();
  if (!database)
    throw LexivaneError::storageFailure("The session has been shut down.");
  return database;
}

std::optional<std::string> LibraryStore::accountId() const
{
  const auto* account = settings_.accounts->account();
  return account ? std::optional(account->id) : std::nullopt;
}

const std::string& LibraryStore::requireAccount() const
{
  const auto* account = settings_.accounts->account();
  if (!account)
    throw LexivaneError::notSignedIn();
  return account->id;
}

void LibraryStore::postBookListChanged() const
{
  LexivaneNotifications::postLater(JQUserEventsMonitor::UserBookListUpdatedNotification);
}

bool LibraryStore::isValid() const
{
  const auto account = accountId();
  const auto database = settings_.database.lock();
  if (!account || !database)
    return false;
  try {
    return integer(database->queryValue("SELECT library_valid FROM account WHERE account_id = ?", {*account})) != 0;
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Reading the library's state failed: %s", error.message());
    return false;
  }
}

std::int64_t LibraryStore::bookCount() const
{
  const auto account = accountId();
  const auto database = settings_.database.lock();
  if (!account || !database)
    return 0;
  try {
    return integer(database->queryValue("SELECT (SELECT count(*) FROM library_book WHERE account_id = ?) + "
                                        "(SELECT count(*) FROM asset WHERE is_side_loaded = 1)",
                                        {*account}));
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Counting the library's books failed: %s", error.message());
    return 0;
  }
}

// Collections

std::shared_ptr<JQCategory> LibraryStore::category(LexivaneDatabase& database, const std::string& key) const
{
  const auto rows = database.query(
      "SELECT name, kind, (SELECT count(*) FROM collection_book WHERE collection_id = c.collection_id) "
      "FROM collection c WHERE collection_id = ?",
      {key});
  if (rows.empty())
    return nullptr;
  return std::make_shared<JQCategory>(JQCategory::Fields{CollectionKeys::collectionId(key), text(rows[0][0]),
                                                         JQCategoryKindEnum{static_cast<int>(integer(rows[0][1]))},
                                                         integer(rows[0][2])});
}

void LibraryStore::ensureFavorites(LexivaneDatabase& database, const std::string& accountId)
{
  if (database.queryValue("SELECT 1 FROM collection WHERE account_id = ? AND kind = 2 AND name = 'Favorites'",
                          {accountId}))
    return;
  std::string id = "favorites";
  for (int suffix = 2; database.queryValue("SELECT 1 FROM collection WHERE collection_id = ?",
                                           {CollectionKeys::key(accountId, id)});
       ++suffix)
    id = "favorites-" + std::to_string(suffix);
  database.execute("INSERT INTO collection (collection_id, account_id, name, kind, position) VALUES "
                   "(?, ?, 'Favorites', 2, (SELECT coalesce(min(position), 0) - 1 FROM collection WHERE account_id = ?))",
                   {CollectionKeys::key(accountId, id), accountId, accountId});
}

Task<std::vector<std::shared_ptr<JQCategory>>> LibraryStore::getCollections(JQCategoryKindEnum kind)
{
  return collectionsAfterTurn(shared_from_this(), kind);
}

Task<std::vector<std::shared_ptr<JQCategory>>> LibraryStore::collectionsAfterTurn(std::shared_ptr<LibraryStore> self,
                                                                                  JQCategoryKindEnum kind)
{
  assertMainThread("LibraryService::getCollections");
  co_await nextTurn();
  const auto account = self->requireAccount();
  const auto database = self->openDatabase();
  if (kind == JQCategoryKindEnum::favorites)
    database->transaction([&] { self->ensureFavorites(*database, account); });
  std::vector<std::shared_ptr<JQCategory>> collections;
  // The favourites named "Favorites" come first among their kind.
  for (const auto& row : database->query("SELECT collection_id FROM collection WHERE account_id = ? AND kind = ? "
                                         "ORDER BY (kind = 2 AND name = 'Favorites') DESC, position, collection_id",
                                         {account, std::int64_t{static_cast<int>(kind)}}))
    if (auto found = self->category(*database, text(row[0])))
      collections.push_back(std::move(found));
  co_return collections;
}

Task<> LibraryStore::changeMembership(std::string bookId, std::shared_ptr<JQCategory> collection, bool member)
{
  return membershipAfterTurn(shared_from_this(), std::move(bookId), std::move(collection), member);
}

Task<> LibraryStore::membershipAfterTurn(std::shared_ptr<LibraryStore> self, std::string bookId,
                                         std::shared_ptr<JQCategory> collection, bool member)
{
  assertMainThread(member ? "LibraryService::addBook" : "LibraryService::removeBook");
  co_await nextTurn();
  const auto account = self->requireAccount();
  if (!collection)
    throw LexivaneError::invalidArgument("No collection was given.");
  const auto database = self->openDatabase();
  const auto key = CollectionKeys::key(account, collection->getIdentifier());
  if (!database->queryValue("SELECT 1 FROM collection WHERE collection_id = ? AND account_id = ?", {key, account}))
    throw LexivaneError::notFound("The account has no collection \"" + collection->getIdentifier() + "\".");
  if (!database->queryValue("SELECT 1 FROM library_book WHERE account_id = ? AND book_id = ?", {account, bookId}))
    throw LexivaneError::notFound("The book " + bookId + " is not in the account's library.");
  if (member)
    database->execute("INSERT OR IGNORE INTO collection_book (collection_id, book_id, added_at) VALUES (?, ?, ?)",
                      {key, bookId, self->settings_.clock().timeIntervalSince1970()});
  else
    database->execute("DELETE FROM collection_book WHERE collection_id = ? AND book_id = ?", {key, bookId});
  if (auto changed = self->category(*database, key))
    self->categoryChanged_.send(changed);
}

Task<bool> LibraryStore::isBookInCategory(std::string bookId, std::shared_ptr<JQCategory> category)
{
  return membershipQuery(shared_from_this(), std::move(bookId), std::move(category));
}

Task<bool> LibraryStore::membershipQuery(std::shared_ptr<LibraryStore> self, std::string bookId,
                                         std::shared_ptr<JQCategory> category)
{
  assertMainThread("LibraryService::isBookInCategory");
  co_await nextTurn();
  const auto account = self->requireAccount();
  if (!category)
    co_return false;
  const auto database = self->openDatabase();
  co_return database
      ->queryValue("SELECT 1 FROM collection_book WHERE collection_id = ? AND book_id = ?",
                   {CollectionKeys::key(account, category->getIdentifier()), bookId})
      .has_value();
}

// Books

std::vector<LibraryStore::Row> LibraryStore::rows(LexivaneDatabase& database,
                                                  const std::shared_ptr<JQCategory>& category)
{
  const auto account = requireAccount();
  std::vector<Row> listed;
  const auto add = [&](const std::vector<LexivaneDatabase::Row>& found, bool sideLoaded) {
    for (const auto& row : found) {
      auto id = text(row[0]);
      if (sideLoaded)
        id = id.substr(sideLoadedPrefix.size());
      listed.push_back({std::move(id), sideLoaded, number(row[1]).value_or(0), number(row[2])});
    }
  };
  if (category) {
    const auto key = CollectionKeys::key(account, category->getIdentifier());
    if (!database.queryValue("SELECT 1 FROM collection WHERE collection_id = ?", {key}))
      throw LexivaneError::notFound("The account has no collection \"" + category->getIdentifier() + "\".");
    add(database.query("SELECT cb.book_id, cb.added_at, lb.last_opened_at FROM collection_book cb "
                       "JOIN library_book lb ON lb.account_id = ? AND lb.book_id = cb.book_id "
                       "WHERE cb.collection_id = ?",
                       {account, key}),
        false);
    return listed;
  }
  add(database.query("SELECT book_id, added_at, last_opened_at FROM library_book WHERE account_id = ?", {account}),
      false);
  add(database.query("SELECT book_id, installed_at, last_opened_at FROM asset WHERE is_side_loaded = 1"), true);
  return listed;
}

Task<std::vector<std::shared_ptr<Book>>> LibraryStore::getBooks(std::shared_ptr<JQCategory> category,
                                                                JQLibraryFilterEnum filter,
                                                                JQLibrarySortOrderEnum sortBy)
{
  return listBooks(shared_from_this(), std::move(category), filter, sortBy);
}

namespace {

struct Listed {
  std::shared_ptr<JQBook> book;
  std::string id;
  bool sideLoaded = false;
  std::string title;
  std::string author;
  double added = 0;
  std::optional<double> opened;
};

bool passes(bool sideLoaded, bool onDevice, JQLibraryFilterEnum filter)
{
  switch (filter) {
  case JQLibraryFilterEnum::onDevice: return onDevice;
  case JQLibraryFilterEnum::sideLoaded: return sideLoaded;
  case JQLibraryFilterEnum::notOnDevice: return !onDevice;
  default: return true;
  }
}

void sortListed(std::vector<Listed>& books, JQLibrarySortOrderEnum order)
{
  const auto byTitle = [](const Listed& a, const Listed& b) {
    return std::tie(a.title, a.id, a.sideLoaded) < std::tie(b.title, b.id, b.sideLoaded);
  };
  const auto byId = [](const Listed& a, const Listed& b) {
    return std::tie(a.id, a.sideLoaded) < std::tie(b.id, b.sideLoaded);
  };
  switch (order) {
  case JQLibrarySortOrderEnum::author:
    std::sort(books.begin(), books.end(), [&](const Listed& a, const Listed& b) {
      return a.author != b.author ? a.author < b.author : byId(a, b);
    });
    break;
  case JQLibrarySortOrderEnum::lastOpened:
    std::sort(books.begin(), books.end(), [&](const Listed& a, const Listed& b) {
      if (a.opened.has_value() != b.opened.has_value())
        return a.opened.has_value();
      if (a.opened && *a.opened != *b.opened)
        return *a.opened > *b.opened;
      return a.opened ? byId(a, b) : byTitle(a, b);
    });
    break;
  case JQLibrarySortOrderEnum::added:
    std::sort(books.begin(), books.end(),
              [&](const Listed& a, const Listed& b) { return a.added != b.added ? a.added > b.added : byId(a, b); });
    break;
  default:
    std::sort(books.begin(), books.end(), byTitle);
  }
}

} // namespace

Task<std::vector<std::shared_ptr<Book>>> LibraryStore::listBooks(std::shared_ptr<LibraryStore> self,
                                                                 std::shared_ptr<JQCategory> category,
                                                                 JQLibraryFilterEnum filter,
                                                                 JQLibrarySortOrderEnum sortBy)
{
  assertMainThread("LibraryService::getBooks");
  co_await nextTurn();
  auto database = self->openDatabase();
  const auto found = self->rows(*database, category);

  // Packages not read yet are read on a worker, all at once.
  // The store's lookups of every book run in one read transaction: each statement on
  // its own opens and closes one, which cost a large library more than the reads.
  // Every asset row in one statement, and each file looked at once: a statement and
  // two looks a book cost a large library most of its listing.
  std::map<std::string, Asset, std::less<>> assets;
  std::vector<std::optional<PackageWanted>> wanted;
  std::vector<char> onDevice;
  std::vector<PackageWanted> unread;
  database->readTransaction([&] {
    database->forEachRow("SELECT book_id, path, version, size, file_mtime FROM asset", {},
                         [&](const LexivaneDatabase::RowView& row) {
                           assets.emplace(std::string(row.text(0)), Asset{std::string(row.text(1)), std::string(row.text(2)),
                                                                          row.integer(3), row.real(4)});
                         });
    for (const auto& row : found) {
      const auto asset = assets.find(storeKey(row.id, row.sideLoaded));
      std::optional<Asset> present;
      bool installed = false;
      if (asset != assets.end()) {
        present = asset->second;
        std::error_code error;
        installed = fs::is_regular_file(self->installedPath(asset->second, row.sideLoaded), error);
      }
      onDevice.push_back(installed);
      wanted.push_back(self->packageWanted(row.id, row.sideLoaded, present, installed));
      if (wanted.back() && !self->cachedPackage(*wanted.back()))
        unread.push_back(*wanted.back());
    }
  });
  if (!unread.empty()) {
    // Opening thousands of packages is most of a first listing: every worker takes a
    // share, and writes the record the store keeps as well.
    struct ReadPackage {
      std::shared_ptr<const PackageInfo> package;
      std::string record;
      std::string failure;
    };
    using Read = std::vector<ReadPackage>;
    constexpr std::size_t readers = 4;
    const std::size_t share = (unread.size() + readers - 1) / readers;
    std::vector<Task<Read>> readings;
    for (std::size_t first = 0; first < unread.size(); first += share) {
      std::vector<PackageWanted> part(unread.begin() + first, unread.begin() + std::min(first + share, unread.size()));
      readings.push_back(runOnWorker([part = std::move(part)] {
        Read results;
        for (const auto& wanted : part) {
          try {
            auto package = std::make_shared<const PackageInfo>(PackageReader::read(wanted.file));
            auto record = package->toJson();
            results.push_back({std::move(package), std::move(record), ""});
          } catch (const ZipContainer::Damaged& damaged) {
            results.push_back({nullptr, "", damaged.what()});
          }
        }
        return results;
      }));
    }
    Read read;
    read.reserve(unread.size());
    for (auto& reading : readings) {
      auto some = co_await std::move(reading);
      std::move(some.begin(), some.end(), std::back_inserter(read));
    }
    for (std::size_t i = 0; i < unread.size(); ++i) {
      if (!read[i].package)
        os_log(OSLogType::error, lexivaneLog(), "The package of %s cannot be read: %s", unread[i].key, read[i].failure);
      self->keepPackage(unread[i], read[i].package, false);
    }
    // Stored in one transaction: a commit each cost more than the reading.
    try {
      database->transaction([&] {
        for (std::size_t i = 0; i < unread.size(); ++i)
          if (read[i].package)
            self->storePackage(unread[i], read[i].record);
      });
    } catch (const LexivaneError& error) {
      os_log(OSLogType::error, lexivaneLog(), "Keeping the packages' metadata failed: %s", error.message());
    }
  }

  std::vector<Listed> listed;
  database->readTransaction([&] {
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto& row = found[i];
      if (!passes(row.sideLoaded, onDevice[i], filter))
        continue;
      auto book = self->book(row.id, row.sideLoaded, wanted[i]);
      const auto metadata = book->metadata();
      listed.push_back({book, row.id, row.sideLoaded, folded(metadata->getSortTitle()),
                        folded(metadata->getAuthor()), row.addedAt, row.lastOpenedAt});
    }
  });
  sortListed(listed, sortBy);
  std::vector<std::shared_ptr<Book>> books;
  books.reserve(listed.size());
  for (auto& entry : listed)
    books.push_back(std::move(entry.book));
  co_return books;
}

std::shared_ptr<Book> LibraryStore::getBook(const std::string& path)
{
  assertMainThread("LibraryService::getBook");
  const auto slash = path.find_last_of('/');
  const auto name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto database = settings_.database.lock();
  if (name.empty() || !database)
    return nullptr;
  try {
    if (database->queryValue("SELECT 1 FROM asset WHERE book_id = ? AND is_side_loaded = 1",
                             {storeKey(name, true)}))
      return book(name, true);
    const auto account = accountId();
    if (!account)
      return nullptr;
    const auto dot = name.rfind('.');
    const auto stem = dot == std::string::npos ? name : name.substr(0, dot);
    for (const auto& id : {name, stem})
      if (database->queryValue("SELECT 1 FROM library_book WHERE account_id = ? AND book_id = ?", {*account, id}))
        return book(id, false);
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Looking up a book failed: %s", error.message());
  }
  return nullptr;
}

// Packages and books

std::optional<LibraryStore::PackageWanted> LibraryStore::packageWanted(const std::string& bookId,
                                                                       bool sideLoaded) const
{
  const auto database = settings_.database.lock();
  if (!database)
    return std::nullopt;
  const auto key = storeKey(bookId, sideLoaded);
  const auto rows = database->query("SELECT path, version, size, file_mtime FROM asset WHERE book_id = ?", {key});
  std::optional<Asset> asset;
  if (!rows.empty())
    asset = Asset{text(rows[0][0]), text(rows[0][1]), integer(rows[0][2]), number(rows[0][3]).value_or(0)};
  return packageWanted(bookId, sideLoaded, asset, asset && !sideLoaded && fs::exists(installedPath(*asset, false)));
}

std::string LibraryStore::installedPath(const Asset& asset, bool sideLoaded) const
{
  return sideLoaded ? asset.path : (fs::path(settings_.libraryFolder) / asset.path).string();
}

std::optional<LibraryStore::PackageWanted> LibraryStore::packageWanted(const std::string& bookId, bool sideLoaded,
                                                                       const std::optional<Asset>& asset,
                                                                       bool installed) const
{
  const auto key = storeKey(bookId, sideLoaded);
  if (sideLoaded) {
    if (!asset)
      return std::nullopt;
    return PackageWanted{key, std::to_string(asset->size) + ":" + std::to_string(asset->modified), asset->path};
  }
  const auto remote = settings_.remote->book(bookId);
  if (remote && remote->isPdf)
    return std::nullopt;
  if (asset && installed && !(remote && remote->version != asset->version))
    return PackageWanted{key, "installed:" + asset->version, installedPath(*asset, false)};
  if (remote)
    return PackageWanted{key, "service:" + remote->version, remote->filePath};
  return std::nullopt;
}

std::optional<std::shared_ptr<const PackageInfo>> LibraryStore::cachedPackage(const PackageWanted& wanted)
{
  if (const auto found = packages_.find(wanted.key); found != packages_.end() && found->second.first == wanted.stamp)
    return found->second.second;
  const auto database = settings_.database.lock();
  if (!database)
    return std::nullopt;
  const auto stored =
      database->queryValue("SELECT metadata_json FROM package_cache WHERE book_id = ? AND asset_version = ? AND "
                           "builder_version = ?",
                           {wanted.key, wanted.stamp, std::int64_t{PackageInfo::readerVersion}});
  if (!stored)
    return std::nullopt;
  auto package = PackageInfo::fromJson(text(*stored));
  if (!package)
    return std::nullopt;
  auto kept = std::make_shared<const PackageInfo>(std::move(*package));
  packages_[wanted.key] = {wanted.stamp, kept};
  return kept;
}

void LibraryStore::keepPackage(const PackageWanted& wanted, std::shared_ptr<const PackageInfo> package, bool store)
{
  packages_[wanted.key] = {wanted.stamp, package};
  if (store && package)
    storePackage(wanted, package->toJson());
}

void LibraryStore::storePackage(const PackageWanted& wanted, const std::string& record)
{
  const auto database = settings_.database.lock();
  if (!database)
    return;
  try {
    database->execute("INSERT INTO package_cache (book_id, asset_version, builder_version, metadata_json) "
                      "VALUES (?, ?, ?, ?) ON CONFLICT (book_id) DO UPDATE SET asset_version = excluded.asset_version, "
                      "builder_version = excluded.builder_version, metadata_json = excluded.metadata_json",
                      {wanted.key, wanted.stamp, std::int64_t{PackageInfo::readerVersion}, record});
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Keeping a package's metadata failed: %s", error.message());
  }
}

std::shared_ptr<const PackageInfo> LibraryStore::packageNow(const PackageWanted& wanted)
{
  if (auto cached = cachedPackage(wanted))
    return *cached;
  std::shared_ptr<const PackageInfo> package;
  try {
    package = std::make_shared<const PackageInfo>(PackageReader::read(wanted.file));
  } catch (const ZipContainer::Damaged& damaged) {
    os_log(OSLogType::error, lexivaneLog(), "The package of %s cannot be read: %s", wanted.key, damaged.what());
  }
  keepPackage(wanted, package, true);
  return package;
}

std::shared_ptr<const BookSource> LibraryStore::makeSource(const std::string& bookId, bool sideLoaded,
                                                           const std::optional<PackageWanted>& wanted,
                                                           std::shared_ptr<const PackageInfo> package,
                                                           std::string stamp) const
{
  auto source = std::make_shared<BookSource>();
  source->stamp = std::move(stamp);
  source->id = bookId;
  source->sideLoaded = sideLoaded;
  if (!sideLoaded)
    source->remote = settings_.remote->book(bookId);
  source->package = std::move(package);
  if (wanted) {
    source->packageFile = wanted->file;
    source->coverCacheFile =
        (fs::path(settings_.cacheFolder) / "covers" / coverCacheName(wanted->key, wanted->stamp)).string();
  } else if (source->remote) {
    source->coverCacheFile =
        (fs::path(settings_.cacheFolder) / "covers" / coverCacheName(bookId, "service:" + source->remote->version))
            .string();
  }
  return source;
}

namespace {

bool sameSource(const BookSource& a, const BookSource& b)
{
  const auto version = [](const BookSource& s) { return s.remote ? s.remote->version : std::string("\n"); };
  return a.package == b.package && a.packageFile == b.packageFile && version(a) == version(b) &&
         a.coverCacheFile == b.coverCacheFile;
}

} // namespace

std::shared_ptr<JQBook> LibraryStore::book(const std::string& bookId, bool sideLoaded)
{
  return book(bookId, sideLoaded, packageWanted(bookId, sideLoaded));
}

std::shared_ptr<JQBook> LibraryStore::book(const std::string& bookId, bool sideLoaded,
                                           const std::optional<PackageWanted>& wanted)
{
  auto package = wanted ? packageNow(*wanted) : nullptr;
  auto& slot = books_[{sideLoaded, bookId}];
  auto existing = slot.lock();
  const auto current = existing ? existing->source() : nullptr;
  const auto remoteVersion = sideLoaded ? std::string() : settings_.remote->book(bookId).value_or(RemoteBook{}).version;
  const auto stamp = (wanted ? wanted->stamp : std::string()) + "\n" + remoteVersion;
  if (current && current->stamp == stamp && current->package == package)
    return existing;
  auto source = makeSource(bookId, sideLoaded, wanted, std::move(package), stamp);
  if (existing) {
    if (!sameSource(*current, *source))
      existing->setSource(std::move(source));
    return existing;
  }
  auto created = std::make_shared<JQBook>(std::move(source), weak_from_this());
  slot = created;
  return created;
}

// State of the books on the device

bool LibraryStore::isDownloaded(const BookSource& book) const
{
  const auto file = installedFile(book);
  std::error_code error;
  return !file.empty() && fs::is_regular_file(file, error);
}

std::string LibraryStore::installedFile(const BookSource& book) const
{
  const auto database = settings_.database.lock();
  if (!database)
    return "";
  try {
    const auto path = database->queryValue("SELECT path FROM asset WHERE book_id = ? AND is_side_loaded = ?",
                                           {storeKey(book.id, book.sideLoaded), std::int64_t{book.sideLoaded}});
    if (!path)
      return "";
    return book.sideLoaded ? text(*path) : (fs::path(settings_.libraryFolder) / text(*path)).string();
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "Reading a book's state failed: %s", error.message());
    return "";
  }
}

std::string LibraryStore::installedVersion(const BookSource& book) const
{
  if (book.sideLoaded)
    return isDownloaded(book) ? "1" : "";
  const auto database = settings_.database.lock();
  if (!database || !isDownloaded(book))
    return "";
  return text(database->queryValue("SELECT version FROM asset WHERE book_id = ?", {book.id}).value_or(Value()));
}

Date LibraryStore::acquiredOn(const BookSource& book) const
{
  const auto database = settings_.database.lock();
  const auto account = accountId();
  if (!database)
    return {};
  std::optional<Value> stamp;
  if (book.sideLoaded)
    stamp = database->queryValue("SELECT installed_at FROM asset WHERE book_id = ?", {storeKey(book.id, true)});
  else if (account)
    stamp = database->queryValue("SELECT added_at FROM library_book WHERE account_id = ? AND book_id = ?",
                                 {*account, book.id});
  return Date(stamp ? number(*stamp).value_or(0) : 0);
}

void LibraryStore::bookWasOpened(const std::string& bookId, bool sideLoaded)
{
  const auto database = settings_.database.lock();
  const auto account = accountId();
  if (!database || (!account && !sideLoaded))
    return;
  const auto now = settings_.clock().timeIntervalSince1970();
  if (sideLoaded)
    database->execute("UPDATE asset SET last_opened_at = ? WHERE book_id = ?", {now, storeKey(bookId, true)});
  else
    database->execute("UPDATE library_book SET last_opened_at = ? WHERE account_id = ? AND book_id = ?",
                      {now, *account, bookId});
  if (database->changes() > 0)
    bookActivity_.send(bookId);
}

// Downloads, versions and removal

Task<> LibraryStore::download(std::shared_ptr<JQBook> book, ProgressHandler progress)
{
  auto self = shared_from_this();
  // A download cancelled before it starts returns as one cancelled later does.
  bool cancelled = false;
  try {
    co_await nextTurn();
  } catch (const CancellationError&) {
    cancelled = true;
  }
  const auto source = book->source();
  if (cancelled || source->sideLoaded)
    co_return;
  const auto account = self->accountId();
  const auto database = self->openDatabase();
  if (!account ||
      !database->queryValue("SELECT 1 FROM library_book WHERE account_id = ? AND book_id = ?", {*account, source->id}))
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 403, "The book is not in the account's library");
  if (!NetworkMonitor::shared().isOnline())
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "No internet connection");
  auto remote = self->settings_.remote->bookToDownload(source->id);
  if (!remote)
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 404, "The service no longer has the book");
  co_await self->downloads().download(std::move(*remote), std::move(progress));
}

void LibraryStore::bookInstalled(const std::string& bookId)
{
  packages_.erase(bookId);
  if (const auto found = books_.find({false, bookId}); found != books_.end())
    if (const auto existing = found->second.lock())
      book(bookId, false);
}

Task<JQBookVersionRecord> LibraryStore::versionCheck(std::shared_ptr<JQBook> book)
{
  return checkVersionAfterLatency(shared_from_this(), std::move(book));
}

namespace {

bool isNewer(const std::string& remote, const std::string& local)
{
  char* remoteEnd = nullptr;
  char* localEnd = nullptr;
  const auto remoteNumber = std::strtoll(remote.c_str(), &remoteEnd, 10);
  const auto localNumber = std::strtoll(local.c_str(), &localEnd, 10);
  if (!remote.empty() && !local.empty() && *remoteEnd == '\0' && *localEnd == '\0')
    return remoteNumber > localNumber;
  return remote != local;
}

} // namespace

Task<JQBookVersionRecord> LibraryStore::checkVersionAfterLatency(std::shared_ptr<LibraryStore> self,
                                                                 std::shared_ptr<JQBook> book)
{
  assertMainThread("Book::versionCheck");
  auto wait = Task<>::sleep(self->settings_.remote->latencySeconds());
  co_await wait;
  if (!NetworkMonitor::shared().isOnline())
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "No internet connection");
  const auto source = book->source();
  const auto local = self->installedVersion(*source);
  if (source->sideLoaded)
    co_return JQBookVersionRecord{false, local, local};
  const auto remote = self->settings_.remote->fetchBook(source->id);
  if (!remote)
    throw LexivaneError::notFound("The service no longer has the book " + source->id + ".");
  co_return JQBookVersionRecord{!local.empty() && isNewer(remote->version, local), remote->version, local};
}

void LibraryStore::deleteFromDevice(const JQBook& book)
{
  assertMainThread("Book::deleteFromDevice");
  const auto source = book.source();
  const auto file = installedFile(*source);
  const auto database = settings_.database.lock();
  if (file.empty() || !database)
    return;
  LexivaneNotifications::postNow(JQAssetEventsMonitor::AssetWillBeRemovedNotification, source->id);
  if (!source->sideLoaded && downloads_)
    downloads_->cancel(source->id);
  std::error_code error;
  fs::remove(file, error);
  if (error) {
    os_log(OSLogType::error, lexivaneLog(), "Removing the file of %s failed: %s", source->id, error.message());
    return;
  }
  const auto key = storeKey(source->id, source->sideLoaded);
  database->transaction([&] {
    database->execute("DELETE FROM asset WHERE book_id = ?", {key});
    if (source->sideLoaded)
      database->execute("DELETE FROM package_cache WHERE book_id = ?", {key});
  });
  packages_.erase(key);
  if (source->sideLoaded)
    postBookListChanged();
  else
    bookInstalled(source->id);
}

// Refresh

Task<> LibraryStore::refresh(ProgressHandler progress)
{
  return refreshAfterLatency(shared_from_this(), std::move(progress));
}

Task<> LibraryStore::refreshAfterLatency(std::shared_ptr<LibraryStore> self, ProgressHandler progress)
{
  assertMainThread("LibraryService::refresh");
  const auto account = self->accountId();
  report(progress, ProgressUpdate{0.0});
  const double quarter = self->settings_.remote->latencySeconds() / 4;
  std::exception_ptr failure;
  bool changed = false;
  try {
    for (int step = 1; step <= 3; ++step) {
      auto wait = Task<>::sleep(quarter);
      co_await wait;
      report(progress, ProgressUpdate{step * 0.25});
    }
    auto last = Task<>::sleep(quarter);
    co_await last;
    if (!account || self->accountId() != account)
      throw LexivaneError::notSignedIn();
    if (!NetworkMonitor::shared().isOnline())
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503, "No internet connection");
    const auto remoteAccount = self->settings_.remote->fetchAccount(*account);
    if (!remoteAccount)
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 404, "The service no longer has the account");
    const auto database = self->openDatabase();
    database->transaction([&] { changed = self->applySync(*database, *account, *remoteAccount); });
    report(progress, ProgressUpdate{1.0});
  } catch (...) {
    failure = std::current_exception();
  }
  // Valid once it has ended, also after a failure: a library that stayed invalid would
  // be refreshed again and again while the service cannot be reached.
  if (const auto database = self->settings_.database.lock(); database && account && self->accountId() == account) {
    try {
      database->execute("UPDATE account SET library_valid = 1 WHERE account_id = ?", {*account});
    } catch (const LexivaneError& error) {
      os_log(OSLogType::error, lexivaneLog(), "Marking the library valid failed: %s", error.message());
    }
  }
  if (changed) {
    self->postBookListChanged();
    for (const auto& [key, weak] : self->books_)
      if (!key.first && weak.lock())
        self->book(key.second, false);
  }
  if (failure)
    std::rethrow_exception(failure);
}

bool LibraryStore::applySync(LexivaneDatabase& database, const std::string& accountId, const RemoteAccount& account)
{
  bool changed = false;
  const auto now = settings_.clock().timeIntervalSince1970();
  std::map<std::string, std::string> held;
  for (const auto& row : database.query("SELECT book_id, service_version FROM library_book WHERE account_id = ?",
                                        {accountId}))
    held[text(row[0])] = text(row[1]);
  std::set<std::string> listed;
  for (const auto& entry : account.books) {
    listed.insert(entry.bookId);
    const auto remote = settings_.remote->book(entry.bookId);
    const auto version = remote ? remote->version : std::string();
    const auto found = held.find(entry.bookId);
    if (found == held.end()) {
      database.execute("INSERT INTO library_book (account_id, book_id, added_at, service_version) VALUES (?, ?, ?, ?)",
                       {accountId, entry.bookId, entry.acquiredOn ? entry.acquiredOn->timeIntervalSince1970() : now,
                        version});
      changed = true;
    } else if (found->second != version) {
      database.execute("UPDATE library_book SET service_version = ? WHERE account_id = ? AND book_id = ?",
                       {version, accountId, entry.bookId});
      changed = true;
    }
  }
  for (const auto& [bookId, version] : held) {
    if (listed.contains(bookId))
      continue;
    database.execute("DELETE FROM library_book WHERE account_id = ? AND book_id = ?", {accountId, bookId});
    database.execute("DELETE FROM collection_book WHERE book_id = ? AND collection_id IN "
                     "(SELECT collection_id FROM collection WHERE account_id = ?)",
                     {bookId, accountId});
    changed = true;
  }
  // Collections: the service's list, names and order; the books of a collection this
  // device already has are the account's own and stay as changed here.
  std::set<std::string> keys;
  std::int64_t position = 0;
  for (const auto& collection : account.collections) {
    const auto key = CollectionKeys::key(accountId, collection.id);
    keys.insert(key);
    const bool known = database.queryValue("SELECT 1 FROM collection WHERE collection_id = ?", {key}).has_value();
    database.execute("INSERT INTO collection (collection_id, account_id, name, kind, position) VALUES (?, ?, ?, ?, ?) "
                     "ON CONFLICT (collection_id) DO UPDATE SET name = excluded.name, kind = excluded.kind, "
                     "position = excluded.position WHERE name IS NOT excluded.name OR kind IS NOT excluded.kind "
                     "OR position IS NOT excluded.position",
                     {key, accountId, collection.name, std::int64_t{collection.kind}, position++});
    changed = changed || database.changes() > 0;
    if (known)
      continue;
    for (const auto& bookId : collection.books)
      if (listed.contains(bookId))
        database.execute("INSERT OR IGNORE INTO collection_book (collection_id, book_id, added_at) VALUES (?, ?, ?)",
                         {key, bookId, now});
  }
  for (const auto& row : database.query("SELECT collection_id FROM collection WHERE account_id = ?", {accountId}))
    if (!keys.contains(text(row[0]))) {
      database.execute("DELETE FROM collection WHERE collection_id = ?", {row[0]});
      changed = true;
    }
  ensureFavorites(database, accountId);
  return changed;
}

// Search

namespace {

// How many books' texts a content search reads side by side: as many as the worker pool
// runs at once, so that other reads (a book being opened, covers) never queue behind
// the whole library.
constexpr std::size_t textsReadTogether = 4;

// The hits of a book on the device; none when it cannot be read.
Task<std::shared_ptr<JQBookTextCollection>> textHitsIn(std::shared_ptr<JQBook> book, std::string normalised)
{
  std::shared_ptr<const BookText> text;
  try {
    auto loading = book->loadText();
    text = co_await loading;
  } catch (const LexivaneError& error) {
    os_log(OSLogType::error, lexivaneLog(), "%s", error.message());
  }
  if (!text)
    co_return nullptr;
  auto finding = runOnWorker([text, normalised] { return BookSearch::find(*text, normalised); });
  auto hits = co_await std::move(finding);
  if (hits.empty())
    co_return nullptr;
  co_return std::make_shared<JQBookTextCollection>(text, std::move(hits), normalised);
}

} // namespace

Task<std::vector<std::shared_ptr<JQBookSearchResults>>>
LibraryStore::search(std::string query, std::vector<std::shared_ptr<Book>> books, JQSearchOptionEnum option)
{
  return searchAfterTurn(shared_from_this(), std::move(query), std::move(books), option);
}

Task<std::vector<std::shared_ptr<JQBookSearchResults>>>
LibraryStore::searchAfterTurn(std::shared_ptr<LibraryStore> self, std::string query,
                              std::vector<std::shared_ptr<Book>> books, JQSearchOptionEnum option)
{
  assertMainThread("LibraryService::search");
  co_await nextTurn();
  self->requireAccount();
  const auto wanted = folded(trimmed(query));
  const bool byTitle = option == JQSearchOptionEnum::titlesAndAuthors && !wanted.empty();
  const bool byText = option == JQSearchOptionEnum::content && !wanted.empty();
  const auto normalised = TextSearch::normalisedQuery(query);
  // Titles and authors are matched first, on one snapshot of the store: a book's
  // metadata looks the store up, and a read transaction each cost more than the match.
  std::vector<std::pair<bool, bool>> hits(books.size());
  if (byTitle)
    self->openDatabase()->readTransaction([&] {
      for (std::size_t i = 0; i < books.size(); ++i) {
        const auto metadata = books[i] ? books[i]->metadata() : nullptr;
        if (metadata)
          hits[i] = {folded(metadata->getTitle()).find(wanted) != std::string::npos,
                     folded(metadata->getAuthor()).find(wanted) != std::string::npos};
      }
    });
  // The texts of the books on the device, a few read at once: one after another, the
  // first search after launch waited on every book's read and every hop between the
  // main thread and a worker in turn. A book that is not on the device has no hits.
  std::vector<std::shared_ptr<JQBook>> searched(books.size());
  if (byText)
    for (std::size_t i = 0; i < books.size(); ++i) {
      auto content = std::dynamic_pointer_cast<JQBook>(books[i]);
      if (content && content->isDownloaded())
        searched[i] = std::move(content);
    }
  std::vector<std::optional<TaskHandle<std::shared_ptr<JQBookTextCollection>>>> texts(books.size());
  std::size_t started = 0;
  std::size_t reading = 0;
  std::vector<std::shared_ptr<JQBookSearchResults>> results;
  for (std::size_t i = 0; i < books.size(); ++i) {
    for (; started < books.size() && reading < textsReadTogether; ++started)
      if (searched[started]) {
        texts[started].emplace(spawn(&textHitsIn, searched[started], normalised));
        ++reading;
      }
    if (!books[i])
      continue;
    JQBookSearchResults::Fields fields;
    fields.bookIdentifier = books[i]->id();
    std::tie(fields.titleHit, fields.authorHit) = hits[i];
    fields.searchTerms = normalised;
    if (texts[i]) {
      auto found = texts[i]->value();
      fields.textHits = co_await found;
      texts[i].reset();
      --reading;
    }
    results.push_back(std::make_shared<JQBookSearchResults>(std::move(fields)));
  }
  co_return results;
}

// Side-loaded books

std::optional<std::string> LibraryStore::sideLoadedFolder() const
{
  const auto configured = settings_.config->getSideLoadedBooksFolder();
  if (configured.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
      return std::nullopt;
    return (fs::path(home) / configured.substr(2)).string();
  }
  if (fs::path(configured).is_absolute())
    return configured;
  return std::nullopt;
}

void LibraryStore::scanForSideLoadedBooks()
{
  assertMainThread("LibraryService::scanForSideLoadedBooks");
  const auto database = settings_.database.lock();
  if (!database)
    return;
  struct Registered {
    std::int64_t size;
    double modified;
  };
  std::map<std::string, Registered> registered;
  for (const auto& row :
       database->query("SELECT book_id, size, file_mtime FROM asset WHERE is_side_loaded = 1"))
    registered[text(row[0]).substr(sideLoadedPrefix.size())] = {integer(row[1]), number(row[2]).value_or(0)};

  bool changed = false;
  std::set<std::string> present;
  refusedSideLoads_.clear();
  std::error_code error;
  const auto folder = sideLoadedFolder();
  for (const auto& entry : fs::directory_iterator(folder.value_or(""), error)) {
    const auto name = entry.path().filename().string();
    std::error_code statError;
    if (!endsWithEpub(name) || !entry.is_regular_file(statError))
      continue;
    const auto size = static_cast<std::int64_t>(entry.file_size(statError));
    const auto modified = modifiedSeconds(entry.path(), statError);
    if (statError)
      continue;
    const auto known = registered.find(name);
    if (known != registered.end() && known->second.size == size && known->second.modified == modified) {
      present.insert(name);
      continue;
    }
    const PackageWanted wanted{storeKey(name, true), std::to_string(size) + ":" + std::to_string(modified),
                               entry.path().string()};
    std::shared_ptr<const PackageInfo> package;
    try {
      package = std::make_shared<const PackageInfo>(PackageReader::read(wanted.file));
    } catch (const ZipContainer::Damaged& damaged) {
      os_log(OSLogType::error, lexivaneLog(), "The side-loaded file %s is not a readable book: %s", name,
             damaged.what());
      refusedSideLoads_[name] = damaged.reason();
      continue;
    }
    database->execute("INSERT INTO asset (book_id, path, version, size, installed_at, is_side_loaded, file_mtime) "
                      "VALUES (?, ?, '1', ?, ?, 1, ?) ON CONFLICT (book_id) DO UPDATE SET path = excluded.path, "
                      "size = excluded.size, file_mtime = excluded.file_mtime",
                      {wanted.key, wanted.file, size, settings_.clock().timeIntervalSince1970(), modified});
    keepPackage(wanted, package, true);
    present.insert(name);
    changed = true;
  }
  for (const auto& [name, stamp] : registered) {
    if (present.contains(name))
      continue;
    const auto key = storeKey(name, true);
    database->execute("DELETE FROM asset WHERE book_id = ?", {key});
    database->execute("DELETE FROM package_cache WHERE book_id = ?", {key});
    packages_.erase(key);
    changed = true;
  }
  if (!changed)
    return;
  for (const auto& name : present)
    if (const auto found = books_.find({true, name}); found != books_.end() && found->second.lock())
      book(name, true);
  postBookListChanged();
}

std::string LibraryStore::sideLoadedRefusal(const std::string& path) const
{
  assertMainThread("LibraryService::sideLoadedRefusal");
  const auto refused = refusedSideLoads_.find(fs::path(path).filename().string());
  return refused == refusedSideLoads_.end() ? "" : refused->second;
}

// Session life cycle

void LibraryStore::applicationStartup()
{
  BookDownloads::removePartialFiles(settings_.libraryFolder);
  scanForSideLoadedBooks();
}

void LibraryStore::cancelDownloads()
{
  if (downloads_)
    downloads_->cancelAll();
}

void LibraryStore::memoryPressure()
{
  packages_.clear();
  for (const auto& [key, weak] : books_)
    if (const auto book = weak.lock())
      book->dropContent();
  std::erase_if(books_, [](const auto& entry) { return entry.second.expired(); });
}
