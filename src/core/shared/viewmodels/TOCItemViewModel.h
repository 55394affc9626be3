#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One display row of a table of contents. A row whose expansion is none lists none of
// its sub-rows and is never collapsed by the listing.
class TOCItemViewModel {
public:
  std::optional<std::int32_t> id;
  std::optional<std::int32_t> nodeLevel;
  std::optional<std::int32_t> parentId;
  // Empty for a leaf.
  std::optional<std::vector<std::shared_ptr<TOCItemViewModel>>> nodeChildren;
  std::optional<std::string> pageLabel;
  std::optional<std::string> title;
  std::optional<JQBookLocation> bookLocation;
  std::optional<bool> isSelected;
  std::optional<bool> isMarked;
  BehaviorRelay<std::optional<bool>> isExpanded{std::nullopt};
  std::optional<DisposeBag> disposeBag;
};
