#pragma once

#include "core/mac/ui/tables/JQCollectionView.h"

#include <functional>
#include <memory>

class FigureViewModel;

// One figure tile of the figure chooser, made under the identifier
// "FigureChooserCollectionViewItem". Its focus colours its frame; its action calls
// the parent's action with its index path.
class FigureChooserCollectionViewItem : public JQCollectionViewItem {
public:
  static constexpr const char* identifier = "FigureChooserCollectionViewItem";
  using ParentAction = std::function<void(const IndexPath&)>;

  using JQCollectionViewItem::JQCollectionViewItem;

  // Binds the tile to the figure and keeps the action.
  virtual void configure(const std::shared_ptr<FigureViewModel>& figure, const IndexPath& indexPath,
                         ParentAction parentAction) = 0;
};
