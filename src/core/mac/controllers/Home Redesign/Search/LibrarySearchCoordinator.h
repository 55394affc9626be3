#pragma once

#include <memory>
#include <optional>
#include <string>

class BookOptionsMenuCoordinator;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSView;
class NSViewController;
class UserState;
class WindowController;

// Which result list a search shows first.
enum class LibrarySearchResultsTab { title, book, matches };

// The library search: it runs title and content searches and shows their results in the
// top controller's page area. An early form until the search screens exist: its search
// page is an empty page of the library's background, and a search runs the library
// model's title search and keeps the text and the preferred list.
class LibrarySearchCoordinator {
public:
  LibrarySearchCoordinator() = default;
  virtual ~LibrarySearchCoordinator();

  // Everything but the flag is held weakly; the library model comes from the coordinator.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<WindowController>& windowController, bool preferDeclarativeUI,
                         const std::shared_ptr<NSView>& containerView,
                         const std::shared_ptr<NSViewController>& parentViewController,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const std::shared_ptr<UserState>& userState);
  // Trims the text; an empty text searches nothing.
  virtual void performSearch(const std::string& text, LibrarySearchResultsTab preferedResults);
  // Places the search page into the container view.
  virtual void showSearchView();

  bool preferDeclarativeUI = false;

  const std::shared_ptr<NSViewController>& searchPage() const { return searchPage_; }
  const std::optional<std::string>& lastSearch() const { return lastSearch_; }
  std::optional<LibrarySearchResultsTab> lastPreferedResults() const { return lastPreferedResults_; }

private:
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<NSView> containerView_;
  std::weak_ptr<NSViewController> parentViewController_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::weak_ptr<UserState> userState_;
  std::shared_ptr<NSViewController> searchPage_;
  std::optional<std::string> lastSearch_;
  std::optional<LibrarySearchResultsTab> lastPreferedResults_;
};
