#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

// A custom horizontal alignment of a declarative stack, made from an alignment
// identifier. The stack lines up one guide of each child in a column; a child that
// sets no guide of its own has it at the alignment's default value, an offset into the
// child's size from its left edge.
class HorizontalAlignment {
public:
  using DefaultValue = CGFloat (*)(NSSize size);

  explicit constexpr HorizontalAlignment(DefaultValue defaultValue) : defaultValue_(defaultValue) {}

  CGFloat defaultValue(NSSize size) const { return defaultValue_(size); }
  // Where a child whose guide lies `guide` points in from its left edge starts, for its
  // guide to stand at the column.
  static CGFloat childX(CGFloat column, CGFloat guide) { return column - guide; }

private:
  DefaultValue defaultValue_;
};
