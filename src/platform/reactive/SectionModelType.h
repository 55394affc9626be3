#pragma once

#include <concepts>
#include <utility>
#include <vector>

// A section of a sectioned list that a table's data source shows: its items, and a copy
// of a section with other items (the data source rebuilds sections from their items).
template <class Section>
concept SectionModelType = requires(const Section& original, std::vector<typename Section::Item> items) {
  { original.items } -> std::convertible_to<std::vector<typename Section::Item>>;
  Section(original, std::move(items));
};
