#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/reactive/SectionModelType.h"

#include <string>
#include <vector>

// A section of in-book search results: a header over its rows.
struct BookSearchResultSection {
  using Item = SearchResultRow;

  BookSearchResultSection(std::string header, std::vector<Item> items) : header(std::move(header)), items(std::move(items)) {}
  BookSearchResultSection(const BookSearchResultSection& original, std::vector<Item> items)
      : header(original.header), items(std::move(items))
  {
  }

  std::string header;
  std::vector<Item> items;
};

static_assert(SectionModelType<BookSearchResultSection>);
