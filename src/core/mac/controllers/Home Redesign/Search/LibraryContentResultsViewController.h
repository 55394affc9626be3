#pragma once

#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BasicScrollView;
class BasicTextField;
class BasicView;
class BookContentSearchResultsViewModel;
class HomeSearchViewController;
class LibraryCoordinator;

// The Book Content tab of the library search results: one row per downloaded book whose
// text matched, under a heading and a count line. The page grows with the list and
// scrolls to the row that takes the keyboard focus.
class LibraryContentResultsViewController : public AccessibilityHiddenViewController,
                                            public BasicTableViewDataSource {
public:
  explicit LibraryContentResultsViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void configure(const std::string& query,
                         const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& contentMatches,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<HomeSearchViewController>& homeSearchViewController,
                         std::function<void(CGFloat)> scrollToPosition);
  virtual void setResultsCount(long count);
  virtual void updateContentHeight();
  virtual void scrollTable(CGFloat to);
  virtual void focusResults();
  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> resultsLabel() const { return resultsLabel_.get(); }
  std::shared_ptr<BasicScrollView> contentResultsTableScrollView() const { return contentResultsTableScrollView_.get(); }
  std::shared_ptr<BasicTableView> contentResultsTableView() const { return contentResultsTableView_.get(); }
  std::shared_ptr<BasicTextField> resultsCountLabel() const { return resultsCountLabel_.get(); }
  const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& contentMatches() const
  {
    return contentMatches_;
  }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> resultsLabel_;
  weak<BasicScrollView> contentResultsTableScrollView_;
  weak<BasicTableView> contentResultsTableView_;
  weak<BasicTextField> resultsCountLabel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::vector<std::shared_ptr<BookContentSearchResultsViewModel>> contentMatches_;
  std::string query_;
  std::weak_ptr<HomeSearchViewController> homeSearchViewController_;
  std::function<void(CGFloat)> scrollToPosition_;
};
