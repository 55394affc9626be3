#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"

#include <memory>
#include <string>
#include <vector>

class SearchHitViewModel;

// One chapter of content hits: the heading row that opened it and its hits.
struct GroupedContentResultSection {
  SearchResultRow sectionSearchResult;
  int sectionIndex = 0;
  std::string title;
  int numRows = 0;
  std::vector<std::shared_ptr<SearchHitViewModel>> rows;
  bool isExpanded = true;
};
