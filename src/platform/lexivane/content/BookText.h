#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/content/ChapterText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BookNavigation;
struct PackageInfo;

// The text of a whole book: each spine item's ChapterText, at its spine index. Built on
// a worker and never changed, so it may be read from any thread. It is what locations
// are checked against: the location codec lives here.
struct BookText {
  std::string bookId;
  std::string file;
  std::vector<std::shared_ptr<const ChapterText>> chapters;
  // The table of contents and page list; never null for a text the reader made.
  std::shared_ptr<const BookNavigation> navigation;

  std::int32_t spineCount() const { return static_cast<std::int32_t>(chapters.size()); }
  const ChapterText* chapter(std::int32_t spineIndex) const;
  // The spine index of a container path; -1 for a path outside the spine.
  std::int32_t spineIndexOf(const std::string& path) const;

  // A location of this book, its offset clamped to the chapter; none outside the spine.
  std::optional<JQBookLocation> location(std::int32_t spineIndex, std::int64_t offset) const;
  // Reads a location text: the spine step must be in range and its [idref] must agree
  // with the spine; an offset past the chapter's end is clamped. None otherwise.
  std::optional<JQBookLocation> parse(const std::string& text) const;
  // A link target (a container path and a fragment) as a location: the anchor's offset,
  // the chapter's start for an empty or unknown fragment; none for a path outside the
  // spine.
  std::optional<JQBookLocation> target(const std::string& path, const std::string& fragment) const;
  // `href` as written in the document at container path `base`.
  std::optional<JQBookLocation> resolve(const std::string& base, const std::string& href) const;
  // Whether a location names a place of this book.
  bool contains(const JQBookLocation& location) const;
};

namespace BookTextReader {

// Reads every spine item of the EPUB file; a document that is missing or unreadable
// gives an empty chapter with its reason. `package` is what the library read from the
// same file (none: read it here). Throws ZipContainer::Damaged for a file that cannot be
// opened at all. Runs on any thread.
std::shared_ptr<const BookText> read(const std::string& file, const std::string& bookId,
                                     std::shared_ptr<const PackageInfo> package);

} // namespace BookTextReader
