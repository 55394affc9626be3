#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"

#include <memory>
#include <string>
#include <vector>

class FigureSearchHitViewModel;

// One chapter of figure hits: the heading row that opened it and its hits.
struct GroupedFiguresResultSection {
  SearchResultRow sectionSearchResult;
  int sectionIndex = 0;
  std::string title;
  int numRows = 0;
  std::vector<std::shared_ptr<FigureSearchHitViewModel>> rows;
  bool isExpanded = true;
};
