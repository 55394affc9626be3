#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SearchHitViewModelProtocol;

// What a request to show a search result in the reader carries: where, the terms, the
// results as listed and the chosen one. Every part may be missing.
struct BookSearchParms {
  std::optional<JQBookLocation> bookLocation;
  std::optional<std::string> terms;
  std::optional<std::vector<SearchResultRow>> formattedSearchResults;
  std::optional<std::vector<std::shared_ptr<SearchHitViewModelProtocol>>> searchHits;
  std::optional<int> selectedResult;
};
