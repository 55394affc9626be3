#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/lexivane/demo/DemoRemoteService.h"
#include "platform/lexivane/demo/DemoService.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/remote/RemoteBook.h"
#include "support/TemporaryDirectory.h"
#include "support/lexivane/TestAppConfig.h"

#include <filesystem>
#include <memory>
#include <string>

// Books the framework's viewer opens, under whatever id and title a test gives them: a
// demo EPUB on the device of a store of their own, outside any session, so that a test
// of windows can open real readers before or after the application signs in.
class ReadableBooks {
public:
  static ReadableBooks& shared()
  {
    static ReadableBooks books;
    return books;
  }

  std::shared_ptr<Book> book(const std::string& id, const std::string& title)
  {
    return book(id, title, templateFile, package);
  }

  // The same, imported from a file rather than from the account's library.
  std::shared_ptr<Book> sideLoadedBook(const std::string& id, const std::string& title)
  {
    return book(id, title, templateFile, package, true);
  }

  // A book of its own copy of `epub`, which the test may damage or delete.
  std::shared_ptr<Book> book(const std::string& id, const std::string& title, const std::filesystem::path& epub)
  {
    const auto copy = file(id);
    std::filesystem::copy_file(epub, copy, std::filesystem::copy_options::overwrite_existing);
    std::shared_ptr<const PackageInfo> read;
    try {
      read = std::make_shared<const PackageInfo>(PackageReader::read(copy.string()));
    } catch (const std::exception&) {
    }
    return book(id, title, copy, read);
  }

  // Where the book of that id keeps its own copy.
  std::filesystem::path file(const std::string& id) const { return directory.path() / (id + ".epub"); }

private:
  std::shared_ptr<Book> book(const std::string& id, const std::string& title, const std::filesystem::path& file,
                             const std::shared_ptr<const PackageInfo>& package, bool sideLoaded = false)
  {
    // The framework keys a side-loaded book's asset apart from the account's.
    database->execute("INSERT OR REPLACE INTO asset (book_id, path, version, size, installed_at, is_side_loaded) "
                      "VALUES (?, ?, '1', ?, 0, ?)",
                      {sideLoaded ? "sideloaded:" + id : id, file.string(),
                       static_cast<std::int64_t>(std::filesystem::file_size(file)),
                       static_cast<std::int64_t>(sideLoaded ? 1 : 0)});
    auto source = std::make_shared<BookSource>();
    source->id = id;
    source->sideLoaded = sideLoaded;
    RemoteBook remote;
    remote.id = id;
    remote.version = "1";
    remote.filePath = file.string();
    remote.title = title;
    source->remote = remote;
    source->package = package;
    source->packageFile = file.string();
    source->stamp = id + "@" + title;
    return std::make_shared<JQBook>(source, store);
  }

  ReadableBooks()
  {
    std::filesystem::copy_file(std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "books" /
                                   "9780000000019.epub",
                               templateFile);
    package = std::make_shared<const PackageInfo>(PackageReader::read(templateFile.string()));
    LibraryStore::Settings settings;
    settings.database = database;
    settings.config = config;
    // The shipped demo service, which knows none of these books: their update checks find nothing.
    settings.remote = std::make_shared<DemoRemoteService>(DemoService::shippedDirectory(),
                                                          RemoteService::Context{database, [] { return Date::now(); }});
    settings.accounts = std::make_shared<AccountSession>(database, nullptr, config, nullptr, [] { return Date(); });
    store = std::make_shared<LibraryStore>(settings);
  }

  TemporaryDirectory directory{"readable-books"};
  std::filesystem::path templateFile = directory.path() / "book.epub";
  std::shared_ptr<LexivaneDatabase> database =
      std::make_shared<LexivaneDatabase>((directory.path() / "library.sqlite").string(), true);
  std::shared_ptr<TestAppConfig> config = std::make_shared<TestAppConfig>();
  std::shared_ptr<const PackageInfo> package;
  std::shared_ptr<LibraryStore> store;
};
