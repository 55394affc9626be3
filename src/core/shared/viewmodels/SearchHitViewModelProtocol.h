#pragma once

#include "platform/lexivane/base/JQBookLocation.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A hit shown among search results: its text, where it is, and its text in pieces, each
// with the search term it matched ("" between matches).
class SearchHitViewModelProtocol {
public:
  using LocatedTerms = std::vector<std::pair<std::string, std::string>>;

  virtual ~SearchHitViewModelProtocol() = default;

  virtual std::string text() const = 0;
  virtual std::optional<JQBookLocation> location() const = 0;
  virtual const LocatedTerms& textWithLocatedTerms() = 0;
};
