#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookPanelsCoordinator;
class BookState;
class BookViewModel;
class ContentResultsViewController;
class FigureResultsViewController;
class JQBookLocation;
class LibraryCoordinator;
class NSStoryboard;
class NSViewController;
class SearchNoResultsViewController;
class SearchNullScreenViewController;
class SearchViewController;
class SingleStringViewController;
class SplitviewViewController;
class TabbedViewController;
class TableOfContentsItemViewModel;
class ViewerBookViewController;
class WorkbookResultsViewController;
class WorkbookSearchHitViewModel;

// The in-book search of one reader: its Search panel and screens, the book's recent
// searches (stored in the book state, five at most), the table-of-contents type-ahead,
// the content search through the book's search model and the hand-over of its results,
// and moving the viewer to what the reader picks. Main thread.
class SearchCoordinator : public Coordinator, public ObservableObject, public std::enable_shared_from_this<SearchCoordinator> {
public:
  using TocItems = std::vector<std::shared_ptr<TableOfContentsItemViewModel>>;

  // Makes the coordinator and builds its panel, which shows the intro screen.
  static std::shared_ptr<SearchCoordinator> make(const std::shared_ptr<BookViewModel>& bookViewModel,
                                                 const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                                 const std::shared_ptr<ViewerBookViewController>& viewer,
                                                 const std::shared_ptr<BookState>& bookState,
                                                 const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  SearchCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                    const std::shared_ptr<ViewerBookViewController>& viewer,
                    const std::shared_ptr<BookState>& bookState,
                    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  ~SearchCoordinator() override;

  virtual void setTypeAheadQuery(const std::string& text);
  virtual void performBookSearch(const std::string& term);
  virtual void searchBookContent(const std::string& term, const std::shared_ptr<BookViewModel>& book);
  virtual void showResultTabs(const std::optional<std::vector<SearchResultRow>>& contentRows,
                              const std::vector<FiguresInTOCItem>& figureItems,
                              const std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>& workbookHits);
  virtual void clearSearch();
  virtual void showSearchPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate);
  virtual void resetSearchPanel(bool prepareForEntry);
  virtual void openInLibrary(const std::string& text);
  virtual void navigate(const JQBookLocation& location);
  virtual void buildSearchPanel();
  virtual void bindSearchInputs();

  // Made on first use, views loaded.
  const std::shared_ptr<SearchViewController>& searchViewController();
  const std::shared_ptr<TabbedViewController>& tabbedViewController();
  const std::shared_ptr<SearchNullScreenViewController>& searchNullScreenVC();
  const std::shared_ptr<SearchNoResultsViewController>& searchNoResultsVC();
  const std::shared_ptr<SingleStringViewController>& singleStringVC();
  const std::shared_ptr<ContentResultsViewController>& contentResultsVC();
  const std::shared_ptr<FigureResultsViewController>& figureResultsVC();
  const std::shared_ptr<WorkbookResultsViewController>& workbookResultsVC();

  Published<std::vector<std::string>> recentBookSearches{this, {}};
  Published<std::optional<std::string>> typeAheadQueries{this, std::nullopt};
  Published<std::optional<std::string>> typeAheadQueriesThrottle{this, std::nullopt};
  Published<TocItems> tocSearchResults{this, {}};

  const std::optional<std::string>& searchTerm() const { return searchTerm_; }
  const TocItems& flattenedItems() const { return flattenedItems_; }
  const std::string& typeAheadSearchTerm() const { return typeAheadSearchTerm_; }
  const std::vector<std::string>& recentItems() const { return recentItems_.items; }

private:
  NSStoryboard& commonStoryboard();
  NSStoryboard& searchStoryboard();
  void rebuildFlattenedItems(const TocItems& items);
  void matchTypeAhead(const std::string& query);
  void suggest(const TocItems& results);
  void handleResults(const std::string& term);
  void showNoResults(const std::string& term);

  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  DisposeBag disposeBag_;
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::optional<std::string> searchTerm_;
  TocItems flattenedItems_;
  std::string typeAheadSearchTerm_;
  Cancellables subscriptions_;
  std::weak_ptr<BookState> bookState_;
  LimitedArray recentItems_{5};
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<SearchViewController> searchViewController_;
  std::shared_ptr<TabbedViewController> tabbedViewController_;
  std::shared_ptr<SearchNullScreenViewController> searchNullScreenVC_;
  std::shared_ptr<SearchNoResultsViewController> searchNoResultsVC_;
  std::shared_ptr<SingleStringViewController> singleStringVC_;
  std::shared_ptr<ContentResultsViewController> contentResultsVC_;
  std::shared_ptr<FigureResultsViewController> figureResultsVC_;
  std::shared_ptr<WorkbookResultsViewController> workbookResultsVC_;
  DisposeBag bookContentSearchDisposeBag_;
};
