#pragma once

#include "core/shared/viewmodels/FlattenedTOC.h"
#include "core/shared/viewmodels/TOCExpandedCollapsedState.h"
#include "core/shared/viewmodels/TOCState.h"
#include "core/shared/viewmodels/TOCTreeDataHandler.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Book;
class TOCItemViewModel;

// A book's table of contents loaded on demand: callers during a load share it, a failed
// load is tried again by the next caller. Its rows form a tree with per-row expansion.
// Main thread.
class TableOfContentsViewModel2 : public ObservableObject, public std::enable_shared_from_this<TableOfContentsViewModel2> {
public:
  using Rows = std::vector<std::shared_ptr<TOCItemViewModel>>;

  // Makes the model and starts its load.
  static std::shared_ptr<TableOfContentsViewModel2> make(std::shared_ptr<Book> book);
  explicit TableOfContentsViewModel2(std::shared_ptr<Book> book);

  const std::shared_ptr<Book>& book() const { return book_; }
  // Returns once a load has ended; at once when the table is loaded.
  Task<> loadTOCIfNeeded();
  const std::optional<FlattenedTOC>& flattenedTOC() const { return _flattenedTOC; }

  TOCTreeDataHandler dataHandler;
  Published<TOCExpandedCollapsedState> expandedCollapsedState{this, TOCExpandedCollapsedState::collapsed};
  // The visible rows.
  Published<Rows> items{this, Rows()};
  Published<TOCState> state{this, TOCState::loading};

  const CurrentValueSubject<std::optional<int>>& markAndScrollToTOCItemIndex() const
  {
    return _markAndScrollToTOCItemIndex;
  }
  const CurrentValueSubject<std::optional<int>>& markTOCItemIndex() const { return _markTOCItemIndex; }
  const PassthroughSubject<JQBookLocation>& viewInReaderRequests() const { return _viewInReaderRequests; }

  std::vector<AnyCancellable> subscriptions;
  std::optional<JQBookLocation> currentBookLocation;
  std::optional<std::vector<int>> selectedPathIndex;
  std::function<void()> onDismissTOC;
  std::function<void()> onCloseReader;

private:
  static Task<> loadTOCIfNeededOf(std::shared_ptr<TableOfContentsViewModel2> model);
  static Task<> loadTOC(std::shared_ptr<TableOfContentsViewModel2> model);

  std::shared_ptr<Book> book_;
  std::optional<FlattenedTOC> _flattenedTOC;
  CurrentValueSubject<std::optional<int>> _markAndScrollToTOCItemIndex{std::nullopt};
  CurrentValueSubject<std::optional<int>> _markTOCItemIndex{std::nullopt};
  PassthroughSubject<JQBookLocation> _viewInReaderRequests;
  std::optional<TaskHandle<>> loadTOCTask;
};
