#pragma once

#include "platform/lexivane/books/JQHighlightToken.h"

#include <cstdint>
#include <memory>

class Book;
class JQHighlightCollection;

// One highlight as the interface shows it. The early form: its token, book and
// collection, and the id that identifies it; its texts and colours come with the
// highlights list.
class HighlightItem {
public:
  HighlightItem(JQHighlightToken highlightToken, std::shared_ptr<Book> book,
                std::shared_ptr<const JQHighlightCollection> collection)
      : highlightToken(highlightToken), book(std::move(book)), collection(std::move(collection))
  {
  }
  virtual ~HighlightItem() = default;

  std::int32_t id() const { return highlightToken.id(); }

  JQHighlightToken highlightToken;
  std::shared_ptr<Book> book;
  std::shared_ptr<const JQHighlightCollection> collection;
};
