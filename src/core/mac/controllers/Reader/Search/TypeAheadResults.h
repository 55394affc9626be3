#pragma once

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <variant>

class BookViewModel;

// One quick result of the search box: two styled lines and where it leads, a place in
// the open book or a book of the library. Copies share the lines' text and the book.
struct TypeAheadResults {
  struct Location {
    std::optional<JQBookLocation> location;
  };
  struct Book {
    std::shared_ptr<BookViewModel> bookViewModel;
  };
  using ResultType = std::variant<Location, Book>;

  NSAttributedString topLine;
  NSAttributedString bottomLine;
  ResultType resultType;
};
