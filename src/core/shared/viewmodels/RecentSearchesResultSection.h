#pragma once

#include "platform/reactive/SectionModelType.h"

#include <string>
#include <vector>

// A section of recent searches: a header over the searched texts.
struct RecentSearchesResultSection {
  using Item = std::string;

  RecentSearchesResultSection(std::string header, std::vector<Item> items) : header(std::move(header)), items(std::move(items)) {}
  RecentSearchesResultSection(const RecentSearchesResultSection& original, std::vector<Item> items)
      : header(original.header), items(std::move(items))
  {
  }

  std::string header;
  std::vector<Item> items;
};

static_assert(SectionModelType<RecentSearchesResultSection>);
