#pragma once

#include "core/mac/controllers/Library/JQCollectionDataSource.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"

#include <functional>
#include <memory>
#include <vector>

// The flashcard figure picker's grid: one section per chapter with the chapter's
// title in its header, one figure tile per figure. New figures reload the grid at
// once.
class FigurePickerViewControllerDataSource : public JQCollectionDataSource {
public:
  using ActionMethod = std::function<void(const IndexPath&)>;

  void configure(std::vector<FiguresInTOCItem> figures, std::shared_ptr<JQCollectionView> collectionView,
                 ActionMethod actionMethod);
  // Also leaves no figure selected.
  void setFigures(std::vector<FiguresInTOCItem> figures);

  long numberOfSections(NSCollectionView& collectionView) override;
  // 0 past the end.
  long collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long section) override;
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                                                 const IndexPath& indexPath) override;
  // Always a section header, whatever kind is asked for.
  std::shared_ptr<NSView> collectionViewViewForSupplementaryElementOfKind(NSCollectionView& collectionView,
                                                                          const std::string& kind,
                                                                          const IndexPath& at) override;
  std::optional<NSSize> collectionViewReferenceSizeForHeaderInSection(NSCollectionView& collectionView,
                                                                      NSCollectionViewLayout& layout,
                                                                      long section) override;
  std::optional<NSSize> collectionViewSizeForItemAt(NSCollectionView& collectionView, NSCollectionViewLayout& layout,
                                                    const IndexPath& indexPath) override;

  std::shared_ptr<JQCollectionView> collectionView;
  std::vector<FiguresInTOCItem> figures;
  // Called with a tile's index path when the tile is activated.
  ActionMethod actionMethod;

private:
  void reload();
};
