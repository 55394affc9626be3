#pragma once

#include "platform/lexivane/content/PackageInfo.h"

#include <optional>
#include <string>
#include <vector>

class ZipContainer;

// Reads what the library keeps of an EPUB file: the container, the package document,
// its navigation for the page list and cover page, and a quick pass over the spine's
// documents for figures and length. Forgiving as readers must be with real books:
// namespaces need not be declared, media types may be wrong, manifest items and links
// may be missing; it needs a container, a package document and a spine with at least
// one item it can name. XML is read without a DTD: a package document that declares
// entities is refused, and nothing outside the container is ever fetched. Runs on any
// thread; throws ZipContainer::Damaged with the reason.
namespace PackageReader {

PackageInfo read(const std::string& file);
PackageInfo read(ZipContainer& container);
// The container paths of the package's manifest items, sorted: the only paths of the
// book that may be read as its images.
std::vector<std::string> manifestPaths(ZipContainer& container);

// The container paths of the package's navigation document (EPUB 3) and NCX (EPUB 2);
// "" for one the package does not have or the container lacks.
struct NavigationFiles {
  std::string document;
  std::string ncx;
};
NavigationFiles navigationFiles(ZipContainer& container);

// `href` of a document at container path `base`, as a container path: resolved against
// the document's folder, percent-decoded, without its fragment. None for an address
// with a scheme or one that leaves the container.
std::optional<std::string> resolve(const std::string& base, const std::string& href);

} // namespace PackageReader
