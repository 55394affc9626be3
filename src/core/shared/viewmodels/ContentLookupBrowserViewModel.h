#pragma once

#include "core/shared/viewmodels/BookSearchParms.h"
#include "core/shared/viewmodels/ContentLookupBrowserState.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class SearchHitViewModelProtocol;

// The browser of one in-book search's results, stepping through the hits of the request
// it was made for. It only holds its state; it starts off, at no hit.
class ContentLookupBrowserViewModel : public RxViewModel {
public:
  using SelectionEvent =
      std::tuple<std::optional<JQBookLocation>, std::optional<std::string>, std::optional<int>, std::optional<int>>;

  ContentLookupBrowserViewModel() = delete;
  explicit ContentLookupBrowserViewModel(std::optional<BookSearchParms> bookSearchParms);

  std::optional<BookSearchParms> bookSearchParms;
  BehaviorRelay<ContentLookupBrowserState> _contentLookupBrowserState{ContentLookupBrowserState::off};
  BehaviorRelay<std::optional<int>> _selectedItemIndex{std::nullopt};
  BehaviorRelay<std::vector<std::shared_ptr<SearchHitViewModelProtocol>>> _searchHits;
  BehaviorRelay<SelectionEvent> _selectionEvents;
  std::optional<DisposeBag> searchButtonBag;
};
