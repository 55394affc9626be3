#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/books/BookSource.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/remote/RemoteBook.h"
#include "platform/lexivane/store/LexivaneDatabase.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace library {

// A demo EPUB with a page list, or the demo PDF, installed on the device for the
// signed-in session, in that session's own store: unlike the books outside any session,
// the account keeps its bookmarks and highlights in it. Opened afresh after every launch
// (the book keeps the session's store weakly).
inline std::shared_ptr<Book> accountBook(const std::string& id, const std::string& title,
                                         const std::string& file = "9780000000019.epub")
{
  const auto session = LexivaneSession::shared();
  const auto database = session ? session->database() : nullptr;
  if (!database)
    throw std::logic_error("No signed-in session to install the book in");
  const auto epub = std::filesystem::path(Bundle::defaultResourcePath()) / "demo-service" / "books" / file;
  database->execute("INSERT OR REPLACE INTO asset (book_id, path, version, size, installed_at, is_side_loaded) "
                    "VALUES (?, ?, '1', ?, 0, 0)",
                    {id, epub.string(), static_cast<std::int64_t>(std::filesystem::file_size(epub))});
  auto source = std::make_shared<BookSource>();
  source->id = id;
  RemoteBook remote;
  remote.id = id;
  remote.version = "1";
  remote.filePath = epub.string();
  remote.title = title;
  remote.isPdf = epub.extension() == ".pdf";
  source->remote = remote;
  if (!remote.isPdf) {
    source->package = std::make_shared<const PackageInfo>(PackageReader::read(epub.string()));
    source->packageFile = epub.string();
  }
  source->stamp = id + "@" + title;
  return std::make_shared<JQBook>(source, session->library());
}

} // namespace library
