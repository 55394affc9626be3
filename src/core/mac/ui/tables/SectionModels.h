#pragma once

#include "core/shared/viewmodels/AnnotationRowType.h"

#include <vector>

// Plain holders of sectioned rows, for the lists that keep their rows by section.
template <class SectionIdentifier, class Item>
struct AnimatableSectionModel {
  std::vector<Item> items;
};

struct RXSection {
  std::vector<AnnotationRowType> items;
};

struct TableViewSectionedDataSource {
  std::vector<RXSection> sectionModels;
};
