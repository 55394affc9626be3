#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <string>
#include <vector>

class BookContentSearchResultsViewModel;
class BookViewModel;
class JQBookSearchResults;
class LibraryCoordinator;
class NSOutlineView;
class RotorHandlerProtocol;

// The side panel with one book's content-search results. An early form: it keeps the
// query and the results it is given and takes the focus into its outline; the result
// rows come with the library search.
class SearchPanelViewController : public NSViewController {
public:
  explicit SearchPanelViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  void buildRotors();
  // An empty list clears the outline.
  void showResults(const std::vector<std::shared_ptr<JQBookSearchResults>>& results);
  void bindEvents();
  void configure(const std::string& query, const std::shared_ptr<BookContentSearchResultsViewModel>& results);
  // Makes its window key and its outline the first responder.
  void focusPanel();

  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;

  std::shared_ptr<NSOutlineView> outlineView() const { return outlineView_; }
  const std::string& query() const { return query_; }
  const std::vector<std::shared_ptr<JQBookSearchResults>>& results() const { return results_; }

private:
  std::shared_ptr<NSOutlineView> outlineView_;
  std::string query_;
  std::vector<std::shared_ptr<JQBookSearchResults>> results_;
};
