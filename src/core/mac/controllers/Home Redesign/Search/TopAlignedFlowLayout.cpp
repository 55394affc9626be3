#include "core/mac/controllers/Home Redesign/Search/TopAlignedFlowLayout.h"

namespace {

using Attributes = std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>>;

void alignRow(Attributes& all, std::size_t start, std::size_t end, CGFloat top)
{
  for (std::size_t i = start; i < end; ++i) {
    const NSRect frame = all[i]->frame();
    all[i]->setFrame(NSRect{frame.minX(), top, frame.width(), frame.height()});
  }
}

} // namespace

Attributes TopAlignedFlowLayout::layoutAttributesForElements(NSRect rect)
{
  auto attributes = NSCollectionViewFlowLayout::layoutAttributesForElements(rect);
  alignRowTops(attributes);
  return attributes;
}

void TopAlignedFlowLayout::alignRowTops(Attributes& attributes)
{
  if (attributes.empty())
    return;
  std::size_t rowStart = 0;
  CGFloat rowTop = attributes.front()->frame().minY();
  for (std::size_t i = 1; i < attributes.size(); ++i) {
    const NSRect frame = attributes[i]->frame();
    if (frame.minX() >= rowStartThreshold) {
      rowTop = std::min(rowTop, frame.minY());
      continue;
    }
    alignRow(attributes, rowStart, i, rowTop);
    rowStart = i;
    rowTop = frame.minY();
  }
  alignRow(attributes, rowStart, attributes.size(), rowTop);
}
