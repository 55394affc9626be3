#pragma once

#include "core/mac/ui/tables/JQCollectionView.h"

#include <functional>
#include <memory>

class BookOptionsMenuCoordinator;
class BookViewModel;
class FocusableBookProtocol;
class JQCollectionDataSourceItem;

// The library's book card, made under the identifier "BookCardViewItem". Shown with
// its focus it calls the focus callback with its book; taking the keyboard focus it
// tells its collection view (hasItem), so that the focused card is the selected one.
class BookCardViewItem : public JQCollectionViewItem {
public:
  static constexpr const char* identifier = "BookCardViewItem";
  using FocusMethod = std::function<void(const std::shared_ptr<BookViewModel>&)>;

  using JQCollectionViewItem::JQCollectionViewItem;

  // Binds the card to the record's book; the card copies what it needs from the
  // record, which the caller drops when this returns.
  virtual void configure(const JQCollectionDataSourceItem& item,
                         const std::shared_ptr<JQCollectionView>& collectionView,
                         const std::shared_ptr<FocusableBookProtocol>& parentVC,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const FocusMethod& focusMethod) = 0;
};
