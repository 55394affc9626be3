#pragma once

#include <memory>
#include <vector>

class FigureViewModel;
class TableOfContentsItemViewModel;

// One chapter's figures, in the book's order.
struct FiguresInTOCItem {
  std::shared_ptr<TableOfContentsItemViewModel> tocItem;
  std::vector<std::shared_ptr<FigureViewModel>> figures;
};
