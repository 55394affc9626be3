#pragma once

#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
struct UserDataStoreClient;

// A book's table of contents, loaded once when the model is made, as a tree under a
// root item and as a flat list. A failed load leaves both empty. Main thread.
class TableOfContentsViewModel : public RxViewModel {
public:
  using Item = std::shared_ptr<TableOfContentsItemViewModel>;
  using Items = std::vector<Item>;

  // Makes the model and starts its load.
  static std::shared_ptr<TableOfContentsViewModel> make(std::shared_ptr<Book> book);
  explicit TableOfContentsViewModel(std::shared_ptr<Book> book);

  const std::shared_ptr<Book>& book() const { return book_; }
  Driver<Item> rootItem() const { return _rootItem.asDriver(); }
  Driver<Items> flattenedItems() const { return _flattenedItems.asDriver(); }
  const Driver<void>& dismissTOC();
  const Driver<void>& closeReader();

  PublishRelay<void> _dismissTOC;
  PublishRelay<void> _closeReader;
  BehaviorRelay<bool> _isLoading{false};
  BehaviorRelay<Items> _flattenedItems{Items()};
  BehaviorRelay<Item> _rootItem{Item()};
  BehaviorRelay<Items> _tocSearchResults{Items()};
  BehaviorRelay<std::vector<std::string>> _filteredRecentTOCSearches{std::vector<std::string>()};
  BehaviorRelay<std::vector<std::string>> _recentTOCSearches{std::vector<std::string>()};
  BehaviorRelay<bool> _isSearchExperienceActive{false};
  BehaviorRelay<bool> _shouldShowSearchResults{false};
  BehaviorRelay<bool> _shouldIndicateNoSearchResults{false};
  PublishSubject<std::optional<JQBookLocation>> _viewInReaderRequests;

private:
  static Task<> load(std::shared_ptr<TableOfContentsViewModel> model);

  std::shared_ptr<Book> book_;
  DEPENDENCY(UserDataStoreClient, userDataStore_);
  std::optional<Driver<void>> dismissTOC_;
  std::optional<Driver<void>> closeReader_;
};
