#pragma once

#include "core/shared/viewmodels/OutlineRowIdentity.h"
#include "platform/foundation/NSObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HighlightItem;

// One chapter of the Highlights & Notes outline with the highlights listed under it.
// Sections are made anew at every reload; the outline finds one by its id.
class HighlightListSection : public NSObject, public OutlineRowIdentity {
public:
  HighlightListSection(std::string header, std::vector<std::shared_ptr<HighlightItem>> items, std::int32_t id)
      : header(std::move(header)), items(std::move(items)), id(id)
  {
  }

  std::string header;
  std::vector<std::shared_ptr<HighlightItem>> items;
  std::int32_t id;

  bool matchesOutlineItem(const OutlineRowIdentity& wanted) const override
  {
    const auto* other = dynamic_cast<const HighlightListSection*>(&wanted);
    return other && other->id == id;
  }
  std::optional<long> sectionItemCount() const override { return long(items.size()); }
};
