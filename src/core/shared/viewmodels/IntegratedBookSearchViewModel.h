#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/BookSearchParms.h"
#include "core/shared/viewmodels/BookSearchScreen.h"
#include "core/shared/viewmodels/BookSearchState.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "core/shared/viewmodels/GroupedContentResultSection.h"
#include "core/shared/viewmodels/GroupedFiguresResultSection.h"
#include "core/shared/viewmodels/InterleavesSearchHitsWithChapterHeadings.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/SearchResultRow.h"
#include "core/shared/viewmodels/SearchResultsTab.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/PublishSubject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class BookmarkViewModel;
class FigureCollection;
class FigureSearchHitViewModel;
class JQBookSearchResults;
class JQBookTextCollection;
class JQBookmarkCollection;
class JQCombinedSortResults;
class JQHighlightCollection;
class JQTableOfContentsCollection;
class SearchHitViewModel;
class SearchHitViewModelProtocol;
class TableOfContentsItemViewModel;
class WorkbookSearchHitViewModel;
struct UserDataStoreClient;

// The in-book search of one book: the book's recent searches, the running search, its
// hits split into the content, figure and workbook lists, their totals and the screen
// and tab that follow from them. Each search has a generation: a superseded search's
// late answer is dropped, so it never replaces a newer search's results. Main thread.
class IntegratedBookSearchViewModel : public RxViewModel,
                                      public AnalyticsLoggable,
                                      public InterleavesSearchHitsWithChapterHeadings {
public:
  using TocItems = std::vector<std::shared_ptr<TableOfContentsItemViewModel>>;
  using Hits = std::vector<std::shared_ptr<SearchHitViewModelProtocol>>;
  using Rows = std::vector<SearchResultRow>;

  // Makes the model and starts its first table-of-contents load.
  static std::shared_ptr<IntegratedBookSearchViewModel> make(std::shared_ptr<Book> book,
                                                             Driver<TocItems> flattenedTocItemViewModels,
                                                             std::string zpid);
  IntegratedBookSearchViewModel(std::shared_ptr<Book> book, Driver<TocItems> flattenedTocItemViewModels,
                                std::string zpid);

  const std::shared_ptr<Book>& book() const { return book_; }
  const Driver<TocItems>& flattenedTocItemViewModels() const { return flattenedTocItemViewModels_; }
  const std::string& zpid() const { return zpid_; }

  // Returns at once; the results arrive on the streams below.
  void startContentSearch(const std::string& term, std::optional<SearchResultsTab> preferredTab);
  void resetResults();

  void splitSearchResults(const std::shared_ptr<JQBookSearchResults>& results);
  std::vector<std::shared_ptr<SearchHitViewModel>> makeTextHitViewModels(const std::shared_ptr<JQBookTextCollection>& hits,
                                                                         const std::string& terms) const;
  std::vector<std::shared_ptr<FigureSearchHitViewModel>>
  makeFigureViewModels(const std::shared_ptr<FigureCollection>& figures, const std::string& terms) const;
  // Without a table of contents the figures stand in one untitled chapter (no item).
  void groupFiguresByChapter(const std::shared_ptr<JQTableOfContentsCollection>& toc,
                             const std::shared_ptr<FigureCollection>& figures);
  // Both collections or none: the framework gives them together.
  std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>
  makeWorkbookHits(const std::shared_ptr<JQHighlightCollection>& annotations,
                   const std::shared_ptr<JQBookmarkCollection>& bookmarks) const;
  Hits makeCombinedRows(const std::shared_ptr<JQCombinedSortResults>& combined) const;
  void groupContentResults(const Rows& rows);
  void groupFiguresResults(const Rows& rows);

  const Driver<std::optional<SearchResultsTab>>& currentTab();
  Observable<std::optional<Rows>> formattedSearchResults() const { return _formattedSearchResults; }
  Observable<std::optional<Rows>> formattedFiguresSearchResults() const { return _formattedFiguresSearchResults; }
  Observable<std::vector<FiguresInTOCItem>> flattenedFiguresByChapterSectionsSearchResults() const
  {
    return _flattenedFiguresByChapterSectionsSearchResults;
  }
  Observable<std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>> workbookSearchHits() const
  {
    return _workbookSearchHits;
  }
  Observable<bool> bookSearchCompleted() const { return _bookSearchCompleted; }
  Observable<std::vector<std::string>> recentSearches() const { return _recentSearches; }

  const std::shared_ptr<JQTableOfContentsCollection>& loadedTOC() const { return loadedTOC_; }
  const std::optional<TocItems>& flatListOfTocItemViewModels() const { return flatListOfTocItemViewModels_; }
  // Whether a search still runs (its task not yet ended).
  bool isSearching() const { return _bookSearchState.value() == BookSearchState::searching; }

  const std::int32_t maxNumRecentSearches = 5;

  BehaviorRelay<std::optional<SearchResultsTab>> _currentTab{SearchResultsTab::content};
  BehaviorRelay<BookSearchScreen> _bookSearchScreen{BookSearchScreen::recentSearches};
  // Requests to show a search result in the reader; nothing here sends one.
  PublishSubject<std::optional<BookSearchParms>> _viewSearchResultInReaderRequests;
  BehaviorRelay<std::vector<std::string>> _recentSearches;
  BehaviorSubject<bool> _shouldHideRecentSearches{true};
  BehaviorRelay<std::string> _bookSearchText;
  BehaviorRelay<BookSearchState> _bookSearchState{BookSearchState::off};
  BehaviorRelay<std::string> _currentSearchTerm;
  BehaviorSubject<bool> _bookSearchCompleted{false};
  BehaviorRelay<std::vector<GroupedContentResultSection>> _groupedContentResults;
  BehaviorRelay<std::optional<Rows>> _formattedSearchResults;
  BehaviorRelay<Hits> _searchHits;
  BehaviorRelay<std::optional<int>> _totalContentResults;
  BehaviorRelay<std::vector<GroupedFiguresResultSection>> _groupedFiguresResults;
  BehaviorRelay<std::vector<FiguresInTOCItem>> _flattenedFiguresByChapterSectionsSearchResults;
  BehaviorRelay<std::optional<Rows>> _formattedFiguresSearchResults;
  BehaviorRelay<Hits> _figuresSearchHits;
  BehaviorRelay<std::optional<int>> _totalFigureResults;
  std::vector<std::shared_ptr<BookmarkViewModel>> bookmarks;
  BehaviorRelay<std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>> _workbookSearchHits;
  BehaviorRelay<std::optional<int>> _totalWorkbookResults;
  Hits combinedSearchHits;
  Rows combinedSearchResultRows;
  std::shared_ptr<JQCombinedSortResults> combinedBookTextFigureResults;
  BehaviorRelay<void> _resultsReady;

private:
  static Task<> loadTOC(std::shared_ptr<IntegratedBookSearchViewModel> model);
  static Task<> runSearch(std::shared_ptr<IntegratedBookSearchViewModel> model, std::string term,
                          std::uint64_t generation);
  void applyTotals(int content, int figures, int workbook, std::optional<SearchResultsTab> preferredTab);
  void bindLifetime();

  DEPENDENCY(UserDataStoreClient, userDataStore_);
  std::shared_ptr<Book> book_;
  Driver<TocItems> flattenedTocItemViewModels_;
  std::optional<TocItems> flatListOfTocItemViewModels_;
  std::shared_ptr<JQTableOfContentsCollection> loadedTOC_;
  std::optional<DisposeBag> searchBag_;
  std::optional<Driver<std::optional<SearchResultsTab>>> currentTab_;
  std::string zpid_;
  std::optional<TaskHandle<>> searchTask_;
  // Counts the searches started; a task whose number is no longer current drops its answer.
  std::uint64_t searchGeneration_ = 0;
};
