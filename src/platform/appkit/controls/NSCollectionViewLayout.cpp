#include "platform/appkit/controls/NSCollectionViewLayout.h"

#include "platform/appkit/controls/NSCollectionView.h"

#include <algorithm>

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewLayoutAttributes::forItem(IndexPath indexPath)
{
  auto attributes = std::make_shared<NSCollectionViewLayoutAttributes>();
  attributes->indexPath_ = std::move(indexPath);
  return attributes;
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewLayoutAttributes::forSupplementaryView(
    std::string kind, IndexPath indexPath)
{
  auto attributes = forItem(std::move(indexPath));
  attributes->category_ = NSCollectionElementCategory::supplementaryView;
  attributes->kind_ = std::move(kind);
  return attributes;
}

// The base layout

void NSCollectionViewLayout::invalidateLayout()
{
  needsPrepare_ = true;
  if (auto view = collectionView())
    view->layoutDidInvalidate();
}

void NSCollectionViewLayout::prepareIfNeeded()
{
  if (!needsPrepare_)
    return;
  needsPrepare_ = false;
  if (auto view = collectionView())
    preparedSize_ = {view->layoutWidth(), view->bounds().height()};
  prepare();
}

std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> NSCollectionViewLayout::layoutAttributesForElements(NSRect)
{
  return {};
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewLayout::layoutAttributesForItem(const IndexPath&)
{
  return nullptr;
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewLayout::layoutAttributesForSupplementaryView(
    const std::string&, const IndexPath&)
{
  return nullptr;
}

bool NSCollectionViewLayout::shouldInvalidateLayout(NSRect forBoundsChange) const
{
  return forBoundsChange.width() != preparedSize_.width;
}

// The flow layout's arithmetic

namespace FlowLayoutCalculation {

Result calculate(const std::vector<Section>& sections, CGFloat width)
{
  Result result;
  CGFloat y = 0;
  CGFloat contentWidth = std::max<CGFloat>(0, width);
  for (const Section& section : sections) {
    SectionFrames frames;
    frames.items.resize(section.itemSizes.size());
    if (section.headerSize.height > 0) {
      frames.header = NSRect{0, y, std::max<CGFloat>(0, width), section.headerSize.height};
      y += section.headerSize.height;
    }
    y += section.inset.top;
    const CGFloat available = std::max<CGFloat>(0, width - section.inset.left - section.inset.right);
    const CGFloat minimum = std::max<CGFloat>(0, section.minimumInteritemSpacing);
    // Rows as [first, end) ranges of the section's items.
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    for (std::size_t index = 0; index < section.itemSizes.size();) {
      std::size_t end = index + 1;
      CGFloat used = std::max<CGFloat>(0, section.itemSizes[index].width);
      while (end < section.itemSizes.size() &&
             used + minimum + std::max<CGFloat>(0, section.itemSizes[end].width) <= available + 1e-9) {
        used += minimum + std::max<CGFloat>(0, section.itemSizes[end].width);
        ++end;
      }
      rows.emplace_back(index, end);
      index = end;
    }
    std::optional<CGFloat> spreadSpacing; // of the first full row, for a short last row
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto [first, end] = rows[r];
      const std::size_t count = end - first;
      CGFloat widths = 0, height = 0;
      for (std::size_t index = first; index < end; ++index) {
        widths += std::max<CGFloat>(0, section.itemSizes[index].width);
        height = std::max(height, std::max<CGFloat>(0, section.itemSizes[index].height));
      }
      CGFloat spacing = minimum;
      const bool last = r + 1 == rows.size();
      if (!last && count > 1)
        spacing = std::max(minimum, (available - widths) / CGFloat(count - 1));
      else if (last && rows.size() > 1)
        spacing = spreadSpacing.value_or(minimum);
      if (!last && !spreadSpacing && count > 1)
        spreadSpacing = spacing;
      CGFloat x = section.inset.left;
      for (std::size_t index = first; index < end; ++index) {
        const NSSize size{std::max<CGFloat>(0, section.itemSizes[index].width),
                          std::max<CGFloat>(0, section.itemSizes[index].height)};
        frames.items[index] = {x, y + (height - size.height) / 2, size.width, size.height};
        x += size.width + spacing;
      }
      contentWidth = std::max(contentWidth, x - spacing + section.inset.right);
      y += height;
      if (!last)
        y += std::max<CGFloat>(0, section.minimumLineSpacing);
    }
    y += section.inset.bottom;
    result.sections.push_back(std::move(frames));
  }
  result.contentSize = {contentWidth, y};
  return result;
}

} // namespace FlowLayoutCalculation

// The flow layout

void NSCollectionViewFlowLayout::setItemSize(NSSize size)
{
  itemSize_ = size;
  invalidateLayout();
}

void NSCollectionViewFlowLayout::setSectionInset(NSEdgeInsets inset)
{
  sectionInset_ = inset;
  invalidateLayout();
}

void NSCollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing)
{
  interitem_ = spacing;
  invalidateLayout();
}

void NSCollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing)
{
  line_ = spacing;
  invalidateLayout();
}

void NSCollectionViewFlowLayout::setHeaderReferenceSize(NSSize size)
{
  headerReferenceSize_ = size;
  invalidateLayout();
}

void NSCollectionViewFlowLayout::prepare()
{
  result_ = {};
  auto view = collectionView();
  if (!view)
    return;
  auto flowDelegate = std::dynamic_pointer_cast<NSCollectionViewDelegateFlowLayout>(view->delegate());
  std::vector<FlowLayoutCalculation::Section> sections(std::size_t(view->numberOfSections()));
  for (std::size_t s = 0; s < sections.size(); ++s) {
    auto& section = sections[s];
    section.inset = sectionInset_;
    section.minimumInteritemSpacing = interitem_;
    section.minimumLineSpacing = line_;
    section.headerSize = headerReferenceSize_;
    if (flowDelegate)
      if (auto size = flowDelegate->collectionViewReferenceSizeForHeaderInSection(*view, *this, long(s)))
        section.headerSize = *size;
    const long count = view->numberOfItems(long(s));
    section.itemSizes.resize(std::size_t(count), itemSize_);
    if (flowDelegate)
      for (long item = 0; item < count; ++item)
        if (auto size = flowDelegate->collectionViewSizeForItemAt(*view, *this, IndexPath(std::size_t(item), s)))
          section.itemSizes[std::size_t(item)] = *size;
  }
  result_ = FlowLayoutCalculation::calculate(sections, view->layoutWidth());
}

NSSize NSCollectionViewFlowLayout::collectionViewContentSize() const { return result_.contentSize; }

std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> NSCollectionViewFlowLayout::layoutAttributesForElements(
    NSRect in)
{
  prepareIfNeeded();
  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> found;
  for (std::size_t s = 0; s < result_.sections.size(); ++s) {
    const auto& section = result_.sections[s];
    if (section.header && section.header->intersects(in)) {
      auto header = NSCollectionViewLayoutAttributes::forSupplementaryView(NSCollectionView::elementKindSectionHeader,
                                                                           IndexPath(0, s));
      header->setFrame(*section.header);
      found.push_back(std::move(header));
    }
    for (std::size_t item = 0; item < section.items.size(); ++item) {
      const NSRect& frame = section.items[item];
      if (!frame.intersects(in))
        continue;
      auto attributes = NSCollectionViewLayoutAttributes::forItem(IndexPath(item, s));
      attributes->setFrame(frame);
      found.push_back(std::move(attributes));
    }
  }
  return found;
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewFlowLayout::layoutAttributesForItem(const IndexPath& at)
{
  prepareIfNeeded();
  if (at.count() != 2 || at.section() >= result_.sections.size() ||
      at.item() >= result_.sections[at.section()].items.size())
    return nullptr;
  auto attributes = NSCollectionViewLayoutAttributes::forItem(at);
  attributes->setFrame(result_.sections[at.section()].items[at.item()]);
  return attributes;
}

std::shared_ptr<NSCollectionViewLayoutAttributes> NSCollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& ofKind, const IndexPath& at)
{
  prepareIfNeeded();
  if (ofKind != NSCollectionView::elementKindSectionHeader || at.count() < 1 || at.section() >= result_.sections.size() ||
      !result_.sections[at.section()].header)
    return nullptr;
  auto attributes = NSCollectionViewLayoutAttributes::forSupplementaryView(ofKind, at);
  attributes->setFrame(*result_.sections[at.section()].header);
  return attributes;
}
