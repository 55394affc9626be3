#pragma once

#include "platform/lexivane/base/JQBookLocation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BookText;

// A book's table of contents and page list, with every target read to a location of
// the book's text. Built once with the text and never changed: readable from any thread.
struct BookNavigation {
  enum Kind : std::int32_t { frontMatter = 1, backMatter = 2, chapter = 3, part = 4 };

  struct Entry {
    std::string title;
    std::optional<JQBookLocation> location; // none for a target the book does not have
    std::int32_t depth = 1;                 // 1 for the top level
    std::int32_t parent = 0;                // the parent's id; 0 for the root
    std::int32_t kind = chapter;
    std::vector<std::int32_t> children;
  };
  struct Page {
    std::string label;
    std::optional<JQBookLocation> location;
  };

  bool hasTableOfContents = false;
  // Entry id n is entries[n - 1], in document order.
  std::vector<Entry> entries;
  std::vector<std::int32_t> topLevel;
  std::vector<Page> pages;
  // Indices of the pages with a location, in location order (equals in page order);
  // made by indexPages once the pages are read.
  std::vector<std::uint32_t> pageOrder;

  const Entry* entry(std::int32_t id) const;
  // The id of the last entry (any depth) whose location is at or before `location`:
  // the greatest such location, the later entry of equals; 0 when none.
  std::int32_t entryAt(const JQBookLocation& location) const;
  // The label of the last page at or before `location`; "" when none.
  std::string pageLabelAt(const JQBookLocation& location) const;
  void indexPages();
  std::string chapterTitleAt(const JQBookLocation& location) const;
};

namespace NavigationReader {

// Reads the EPUB 3 navigation document (its toc and page-list navs) and, for what it
// lacks, the NCX (navMap, pageList). Either may be "" (none). Markup that is not
// well-formed is read as far as it makes sense; a target outside the spine or an
// anchor the chapter lacks gives an entry without a location. Runs on any thread.
BookNavigation read(const std::string& documentPath, const std::string& documentBytes, const std::string& ncxPath,
                    const std::string& ncxBytes, const BookText& book);

// The kind of an entry from the words of its epub:type.
std::int32_t kindOf(const std::string& epubType);

} // namespace NavigationReader
