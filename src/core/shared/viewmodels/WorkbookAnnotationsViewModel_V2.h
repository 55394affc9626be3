#pragma once

#include "core/shared/viewmodels/AnnotationRowType.h"
#include "platform/dependencies/IdentifiedArray.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/JQTableOfContentsHighlightGroup.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AnnotationsFilterViewModel;
class Book;
class HighlightItem;
class HighlighterListViewModel;
class JQBookLocation;
class JQBookReaderProtocol;
class JQHighlightCollection;
class JQHighlightCollectionSorter;
class JQHighlightToken;
class JQTableOfContentsCollection;
class TableOfContentsViewModel2;

// The Highlights & Notes list of one open book: the book's highlights grouped under
// its table-of-contents sections, filtered, and published as keyed rows (a section row,
// then its highlights while it is expanded), or one placeholder row when nothing is
// left. Grouping waits until the tab is active; a newer collection cancels a grouping
// that is still running. Made with make<>, which starts its subscriptions. Main thread.
class WorkbookAnnotationsViewModel_V2 : public NSObject, public ObservableObject {
public:
  struct TOCExpandedState {
    std::int32_t id = 0;
    bool isExpanded = true;
  };
  using HighlightItems = IdentifiedArray<std::int32_t, std::shared_ptr<HighlightItem>>;
  using TOCExpandedStates = IdentifiedArray<std::int32_t, TOCExpandedState>;
  using Groups = std::vector<JQTableOfContentsHighlightGroup>;

  WorkbookAnnotationsViewModel_V2(std::shared_ptr<Book> book, std::shared_ptr<TableOfContentsViewModel2> tocViewModel,
                                  std::shared_ptr<JQBookReaderProtocol> bookReaderProtocol,
                                  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel);
  ~WorkbookAnnotationsViewModel_V2() override;
  void didMake() override;

  Published<AnnotationRows> sortedAndFilteredItemsForDisplay2{this, makeAnnotationRows()};
  Published<bool> isActive{this, false};

  // The item of the current highlights whose id is the token's, or none.
  virtual std::shared_ptr<HighlightItem> findHighlightItem(const JQHighlightToken& token) const;

  const std::shared_ptr<AnnotationsFilterViewModel> filterViewModel;
  // Asks to move the reader to a location; the workbook model sets it.
  std::function<void(const JQBookLocation&)> onNavigationAction;

  const std::shared_ptr<Book>& book() const { return book_; }
  const HighlightItems& allHighlights() const { return allHighlights_; }
  const TOCExpandedStates& tocExpandedStates() const { return tocExpandedStates_; }
  const std::optional<Groups>& tocHighlightGroups() const { return tocHighlightGroups_; }
  bool isGrouping() const { return tocGroupingTask_.has_value(); }

private:
  void setHighlightCollection(const std::shared_ptr<JQHighlightCollection>& collection);
  void groupPendingSorter();
  void startTOCGrouping(std::shared_ptr<JQHighlightCollectionSorter> sorter);
  static Task<> group(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self,
                      std::shared_ptr<JQHighlightCollectionSorter> sorter, std::uint64_t number);
  static Task<std::optional<Groups>> groupedByTOC(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self,
                                                  std::shared_ptr<JQHighlightCollectionSorter> sorter);
  static Task<> refreshRows(std::shared_ptr<WorkbookAnnotationsViewModel_V2> self);
  static Task<> refreshRowsIfAlive(std::weak_ptr<WorkbookAnnotationsViewModel_V2> weakSelf);
  AnnotationRows makeRows(const Groups& groups, const JQTableOfContentsCollection& toc,
                          const std::shared_ptr<JQHighlightCollection>& collection);
  void makeTOCExpandedStates(const Groups& groups);
  void rebuildAllHighlights(const std::shared_ptr<JQHighlightCollection>& collection);
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> self();

  HighlightItems allHighlights_;
  std::shared_ptr<Book> book_;
  std::weak_ptr<TableOfContentsViewModel2> tocViewModel_;
  std::shared_ptr<JQBookReaderProtocol> bookReaderProtocol_;
  std::shared_ptr<JQHighlightCollection> highlightCollection_;
  std::shared_ptr<JQHighlightCollectionSorter> sorter_;
  std::vector<AnyCancellable> subscriptions_;
  std::optional<Groups> tocHighlightGroups_;
  std::optional<TaskHandle<>> tocGroupingTask_;
  TOCExpandedStates tocExpandedStates_;
  std::uint64_t groupingCount_ = 0;
};
