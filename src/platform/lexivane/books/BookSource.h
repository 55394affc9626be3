#pragma once

#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/remote/RemoteBook.h"

#include <memory>
#include <optional>
#include <string>

// Where a book's identity and cover come from, as the library last saw it: the service's
// description of the book, its package (read from the copy on the device or the
// service's copy) and its files. Immutable; a book swaps in a new one when the library
// sees a change, so readers off the main thread always see a whole one.
struct BookSource {
  std::string id;
  bool sideLoaded = false;
  std::optional<RemoteBook> remote;
  // None for a PDF, or a package that could not be read.
  std::shared_ptr<const PackageInfo> package;
  // The EPUB file the package was read from.
  std::string packageFile;
  // Where the cover, once made, is kept; "" when it cannot be kept.
  std::string coverCacheFile;
  // What the source was made from (the file read and the service's version): a source
  // with the same stamp and package is the same.
  std::string stamp;
};
