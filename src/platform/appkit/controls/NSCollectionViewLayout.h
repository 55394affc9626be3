#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSCollectionView;

enum class NSCollectionElementCategory : long { item = 0, supplementaryView = 1, decorationView = 2, interItemGap = 3 };

// Where one element of a collection view goes, as its layout decides.
class NSCollectionViewLayoutAttributes : public NSObject {
public:
  NSCollectionViewLayoutAttributes() = default;
  static std::shared_ptr<NSCollectionViewLayoutAttributes> forItem(IndexPath indexPath);
  static std::shared_ptr<NSCollectionViewLayoutAttributes> forSupplementaryView(std::string kind, IndexPath indexPath);

  NSRect frame() const { return frame_; }
  void setFrame(NSRect frame) { frame_ = frame; }
  NSSize size() const { return frame_.size; }
  void setSize(NSSize size) { frame_.size = size; }
  const std::optional<IndexPath>& indexPath() const { return indexPath_; }
  void setIndexPath(std::optional<IndexPath> indexPath) { indexPath_ = std::move(indexPath); }
  NSCollectionElementCategory representedElementCategory() const { return category_; }
  // The supplementary kind; none for items.
  const std::optional<std::string>& representedElementKind() const { return kind_; }
  CGFloat alpha() const { return alpha_; }
  void setAlpha(CGFloat alpha) { alpha_ = alpha; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  long zIndex() const { return zIndex_; }
  void setZIndex(long zIndex) { zIndex_ = zIndex; }

private:
  NSRect frame_;
  std::optional<IndexPath> indexPath_;
  NSCollectionElementCategory category_ = NSCollectionElementCategory::item;
  std::optional<std::string> kind_;
  CGFloat alpha_ = 1;
  bool hidden_ = false;
  long zIndex_ = 0;
};

// Decides where the items and supplementary views of a collection view go. Answers
// are computed in prepare(), once after each invalidateLayout().
class NSCollectionViewLayout : public NSObject {
public:
  ~NSCollectionViewLayout() override = default;

  std::shared_ptr<NSCollectionView> collectionView() const { return collectionView_.lock(); }
  // Marks the layout for a new prepare() and the collection view for placing its items.
  virtual void invalidateLayout();
  virtual void prepare() {}
  virtual NSSize collectionViewContentSize() const { return NSZeroSize; }
  virtual std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> layoutAttributesForElements(NSRect in);
  // None out of range.
  virtual std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& at);
  virtual std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
      const std::string& ofKind, const IndexPath& at);
  // Whether a new size of the collection view needs a new layout.
  virtual bool shouldInvalidateLayout(NSRect forBoundsChange) const;

  bool needsPrepare() const { return needsPrepare_; }
  void prepareIfNeeded();

private:
  friend class NSCollectionView;
  std::weak_ptr<NSCollectionView> collectionView_;
  bool needsPrepare_ = true;
  NSSize preparedSize_;
};

enum class NSCollectionViewScrollDirection : long { vertical = 0, horizontal = 1 };

// The flow layout's arithmetic, apart from any view: items fill rows from the left,
// as many as fit the width between the section insets with at least the inter-item
// spacing; a full row spreads over the whole width, and a last row that is not full
// keeps the columns of the rows above (with the minimum spacing when the section has
// a single row). Items of a row are centred on the row's height; rows are the line
// spacing apart. A section is its header (the collection view's width, when its
// height is above 0), then its top inset, its rows and its bottom inset.
namespace FlowLayoutCalculation {
struct Section {
  std::vector<NSSize> itemSizes;
  NSSize headerSize;
  NSEdgeInsets inset;
  CGFloat minimumInteritemSpacing = 10;
  CGFloat minimumLineSpacing = 10;
};
struct SectionFrames {
  std::optional<NSRect> header;
  std::vector<NSRect> items;
};
struct Result {
  std::vector<SectionFrames> sections;
  NSSize contentSize;
};
Result calculate(const std::vector<Section>& sections, CGFloat width);
} // namespace FlowLayoutCalculation

// The grid of vertical scrolling: sizes from the collection view's delegate when it
// is an NSCollectionViewDelegateFlowLayout, else from the properties.
class NSCollectionViewFlowLayout : public NSCollectionViewLayout {
public:
  NSSize itemSize() const { return itemSize_; }
  void setItemSize(NSSize size);
  NSSize estimatedItemSize() const { return estimatedItemSize_; }
  void setEstimatedItemSize(NSSize size) { estimatedItemSize_ = size; }
  NSEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(NSEdgeInsets inset);
  CGFloat minimumInteritemSpacing() const { return interitem_; }
  void setMinimumInteritemSpacing(CGFloat spacing);
  CGFloat minimumLineSpacing() const { return line_; }
  void setMinimumLineSpacing(CGFloat spacing);
  // Only vertical scrolling is laid out.
  NSCollectionViewScrollDirection scrollDirection() const { return NSCollectionViewScrollDirection::vertical; }
  void setScrollDirection(NSCollectionViewScrollDirection) {}
  NSSize headerReferenceSize() const { return headerReferenceSize_; }
  void setHeaderReferenceSize(NSSize size);

  void prepare() override;
  NSSize collectionViewContentSize() const override;
  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> layoutAttributesForElements(NSRect in) override;
  std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& at) override;
  std::shared_ptr<NSCollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const std::string& ofKind,
                                                                                         const IndexPath& at) override;

private:
  NSSize itemSize_{50, 50};
  NSSize estimatedItemSize_;
  NSEdgeInsets sectionInset_;
  CGFloat interitem_ = 10;
  CGFloat line_ = 10;
  NSSize headerReferenceSize_;
  FlowLayoutCalculation::Result result_;
};
