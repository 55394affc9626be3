#pragma once

#include <optional>

// How the kit's tables find the row of an item without knowing the row's model: a row
// model answers whether it shows the item, or none when items of that kind are not
// looked up among its rows. Outlines find their rows by a rule of their own.
class RowIdentity {
public:
  virtual ~RowIdentity() = default;
  virtual std::optional<bool> matches(const RowIdentity& item) const = 0;
};
