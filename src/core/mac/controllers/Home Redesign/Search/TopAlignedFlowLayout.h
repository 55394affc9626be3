#pragma once

#include "platform/appkit/controls/NSCollectionViewLayout.h"

// A flow layout that lines the cards of each row up along the row's top edge. A card
// whose left edge lies 50 points or more from the left belongs to the row before it.
class TopAlignedFlowLayout : public NSCollectionViewFlowLayout {
public:
  static constexpr CGFloat rowStartThreshold = 50;

  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> layoutAttributesForElements(NSRect rect) override;

  // Moves every element of a row up to the row's top edge, in place; the rows are told
  // apart by the elements' left edges, in the order given.
  static void alignRowTops(std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>>& attributes);
};
