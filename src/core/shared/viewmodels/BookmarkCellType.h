#pragma once

#include <memory>
#include <variant>
#include <vector>

class BookmarkViewModel2;

// The cells of the workbook's bookmark section.
struct BookmarkCell {
  // One bookmark; equal when the models are the same object.
  struct bookmark {
    std::shared_ptr<BookmarkViewModel2> model;
    friend bool operator==(const bookmark&, const bookmark&) = default;
  };
  // The book has no bookmarks.
  struct empty {
    friend bool operator==(const empty&, const empty&) = default;
  };
  // Bookmarks are not available for this book.
  struct unavailable {
    friend bool operator==(const unavailable&, const unavailable&) = default;
  };
};

using BookmarkCellType = std::variant<BookmarkCell::bookmark, BookmarkCell::empty, BookmarkCell::unavailable>;

// The one section of the workbook's bookmarks; it carries no title.
struct BookmarkSection {
  std::vector<BookmarkCellType> items;
  friend bool operator==(const BookmarkSection&, const BookmarkSection&) = default;
};
