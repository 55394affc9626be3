#pragma once

#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class BookContentSearchResultsViewModel;
class BookOptionsMenuCoordinator;
class BookViewModel;
class HomeSearchViewController;
class LibraryContentResultsViewController;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NoSearchNullViewController;
class NoSearchResultsNullViewController;
class NSStoryboard;
class NSView;
class NSViewController;
class PartialSearchResultsNullViewController;
class ResultsContainerViewController;
class TitleResultsViewController;
class UserState;
class WindowController;

// The library-wide search of the library window: it hosts the search page in the top
// controller's page area, runs a query through the library model's content search and
// title-and-author search, and shows the two result lists once both have arrived: the
// results container on the preferred tab, or the screen that says nothing was found.
// Results are tied to their query: lists of an earlier query are dropped, and the
// present query runs once its search is free. Main thread.
class LibrarySearchCoordinator : public std::enable_shared_from_this<LibrarySearchCoordinator> {
public:
  // Which tab a search opens on: Titles, Book Content, or Book Content when content
  // matched and Titles otherwise.
  enum class PreferedSearchResults { title = 0, book = 1, matches = 2 };

  static constexpr double noSearchResultsNullVCHeight = 424.0;
  static constexpr double noSearchNullVCHeight = 459.0;

  LibrarySearchCoordinator();
  virtual ~LibrarySearchCoordinator();

  // Everything but the flag is held weakly; the library model comes from the coordinator.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<WindowController>& windowController, bool preferDeclarativeUI,
                         const std::shared_ptr<BasicView>& mainView,
                         const std::shared_ptr<NSViewController>& parentViewController,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const std::shared_ptr<UserState>& userState);
  virtual void showNoSearchNullView();
  // Places the search page into the main view; the page shows its intro again.
  virtual void showSearchView();
  // A query of white space only resets the search box and starts nothing.
  virtual void performSearch(const std::string& query, PreferedSearchResults preferedResults);

  bool preferDeclarativeUI = true;
  PreferedSearchResults preferedResults = PreferedSearchResults::book;
  Published<std::optional<std::vector<std::shared_ptr<BookViewModel>>>> libraryTitlesSearchResults2;
  Published<std::optional<std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>>>
      libraryContentSearchResults;

  // What the page area shows for search: the search page or the declarative host.
  const std::shared_ptr<NSViewController>& searchPage() const { return currentSubViewController_; }
  const std::shared_ptr<HomeSearchViewController>& homeSearchViewController() const
  {
    return homeSearchViewController_;
  }
  const std::shared_ptr<NSViewController>& searchViewHost() const { return searchViewHost_; }
  // The query of the search in progress or shown last, untrimmed.
  const std::optional<std::string>& currentQuery() const { return currentQuery_; }

  NoSearchNullViewController& noSearchNullViewController();
  ResultsContainerViewController& resultsContainerViewController();
  NoSearchResultsNullViewController& noSearchResultsNullViewController();
  PartialSearchResultsNullViewController& noTitleResultsNullViewController();
  PartialSearchResultsNullViewController& noContentResultsNullViewController();
  TitleResultsViewController& titleResultsViewController();
  LibraryContentResultsViewController& libraryContentResultsViewController();

protected:
  virtual void bindNullViews();
  virtual void showResults(const std::string& query,
                           const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& contentResults,
                           const std::vector<std::shared_ptr<BookViewModel>>& titleResults);

private:
  // One of the two searches: what it runs now, and whether it runs at all.
  struct Search {
    std::optional<std::string> runningQuery;
    bool executing = false;
    bool starting = false;
  };
  NSStoryboard& librarySearchStoryboard();
  void runContentSearch(const std::string& query);
  void runTitleSearch(const std::string& query);
  void subscribeToExecuting();

  std::shared_ptr<NSStoryboard> librarySearchStoryboard_;
  std::shared_ptr<NoSearchNullViewController> noSearchNullViewController_;
  std::shared_ptr<ResultsContainerViewController> resultsContainerViewController_;
  std::shared_ptr<NoSearchResultsNullViewController> noSearchResultsNullViewController_;
  std::shared_ptr<PartialSearchResultsNullViewController> noTitleResultsNullViewController_;
  std::shared_ptr<PartialSearchResultsNullViewController> noContentResultsNullViewController_;
  std::shared_ptr<TitleResultsViewController> titleResultsViewController_;
  std::shared_ptr<LibraryContentResultsViewController> libraryContentResultsViewController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<NSViewController> parentViewController_;
  std::shared_ptr<NSViewController> searchViewHost_;
  std::shared_ptr<NSViewController> currentSubViewController_;
  std::shared_ptr<HomeSearchViewController> homeSearchViewController_;
  std::shared_ptr<BasicView> mainView_;
  Cancellables subscriptions_;
  std::optional<DisposeBag> searchDisposeBag_;
  Cancellables searchSubscriptions_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::weak_ptr<UserState> userState_;
  std::optional<std::string> currentQuery_;
  Search content_;
  Search titles_;
  std::optional<DisposeBag> executingDisposeBag_;
};
