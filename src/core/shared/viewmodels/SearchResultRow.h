#pragma once

#include <memory>
#include <string>
#include <variant>

class SearchHitViewModelProtocol;

// A row of a result list: a chapter heading with the number of hits under it, or a hit
// with its position in the list the rows were made from.
struct ChapterHeadingRow {
  std::string title;
  int count = 0;
};

struct SearchHitRow {
  std::shared_ptr<SearchHitViewModelProtocol> vm;
  int resultIndex = 0;
};

using SearchResultRow = std::variant<ChapterHeadingRow, SearchHitRow>;
