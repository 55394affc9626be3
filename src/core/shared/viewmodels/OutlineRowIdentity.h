#pragma once

#include <optional>

// Items that the kit's outline also finds by value when a rebuilt model no longer holds
// the same object. The outline's rule is its own: a model that tables also look up
// (RowIdentity) may match there by less, as a highlight does by its id alone. A
// section answers the number of its child rows, which the section scan skips in one
// step when the section is expanded.
class OutlineRowIdentity {
public:
  virtual ~OutlineRowIdentity() = default;
  // Whether this row's item is the wanted one; false for an item of another kind.
  virtual bool matchesOutlineItem(const OutlineRowIdentity& wanted) const = 0;
  virtual std::optional<long> sectionItemCount() const { return std::nullopt; }
};
