#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutScale.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The pages of a fixed-layout book: a PDF's pages, or the spine items of a pre-paginated
// EPUB, each a page of the size its viewport gives. A page's location is its spine item
// at offset 0; a PDF's page i is spine item i with the idref "page<i+1>", so its text
// form is "epubcfi(/6/<2(i+1)>[page<i+1>]!/4:0)". Opened on any thread, then used on
// the main thread only.
class FixedLayoutBook {
public:
  enum class Format { pdf, prePaginatedEpub };

  // The file cannot be shown: not a PDF or EPUB the reader can open, no pages, or a
  // container that breaks the rules the reader keeps.
  struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Throws Unreadable.
  static std::shared_ptr<FixedLayoutBook> open(const std::string& bookId, const std::string& file, Format format);
  // The EPUB at `file` is pre-paginated; false for a file that cannot be read.
  static bool isPrePaginated(const std::string& file);

  // The pages of the PDF at `file`; 0 when it cannot be read.
  static std::int32_t pdfPageCount(const std::string& file);
  // The location of a PDF's page `index` (from 0).
  static JQBookLocation pdfPageLocation(const std::string& bookId, std::int32_t index);
  // Reads a PDF page's location text: none unless it names page 1 to `pageCount` with
  // its own idref. An offset is clamped to 0: a page has no text.
  static std::optional<JQBookLocation> parsePdfPageLocation(const std::string& bookId, const std::string& text,
                                                            std::int32_t pageCount);

  ~FixedLayoutBook();
  FixedLayoutBook(const FixedLayoutBook&) = delete;
  FixedLayoutBook& operator=(const FixedLayoutBook&) = delete;

  const std::string& bookId() const { return bookId_; }
  Format format() const { return format_; }
  std::int32_t pageCount() const;
  // In points (1/72 inch for a PDF, CSS pixels of the viewport for an EPUB page).
  FixedLayoutScale::Size pageSize(std::int32_t index) const;
  JQBookLocation location(std::int32_t index) const;
  // The page a location of this book is on; none for another book or no such page.
  std::optional<std::int32_t> pageIndex(const JQBookLocation& location) const;
  // A location text of this book; none when it is malformed or names no page.
  std::optional<JQBookLocation> createLocation(const std::string& text) const;

  // The rendering side (detail/FixedLayoutPages.h).
  struct Pages;
  Pages& pages() const { return *pages_; }

  FixedLayoutBook(std::string bookId, Format format, std::unique_ptr<Pages> pages);

private:
  std::string bookId_;
  Format format_;
  std::unique_ptr<Pages> pages_;
};
