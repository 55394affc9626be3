#pragma once

#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class SearchCoordinator;
class WorkbookSearchHitViewModel;

// The screens that show in-book search results, as the search coordinator drives them.
// Until the result lists are built each shows a titled placeholder and keeps what it
// was last given, so that the coordinator's hand-over can be followed.

class ContentResultsViewController : public NSViewController {
public:
  explicit ContentResultsViewController(const NSCoder& coder);
  void loadView() override;

  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<SearchCoordinator> searchCoordinator;
  virtual void updateExpandCollapseButtons();
  virtual void showResults(const std::optional<std::vector<SearchResultRow>>& rows);
  virtual void bindExpandCollapse();

  // The calls in order ("update", "show", "bind") and the rows last shown.
  std::vector<std::string> calls;
  std::optional<std::vector<SearchResultRow>> shownRows;
};

class FigureResultsViewController : public NSViewController {
public:
  explicit FigureResultsViewController(const NSCoder& coder);
  void loadView() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& searchTerm,
                         const std::shared_ptr<SearchCoordinator>& coordinator,
                         const std::vector<FiguresInTOCItem>& figures);

  std::string searchTerm;
  std::vector<FiguresInTOCItem> figures;
  int configured = 0;
};

class WorkbookResultsViewController : public NSViewController {
public:
  explicit WorkbookResultsViewController(const NSCoder& coder);
  void loadView() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>& hits,
                         const std::shared_ptr<SearchCoordinator>& coordinator, const std::string& searchTerm);

  std::string searchTerm;
  std::vector<std::shared_ptr<WorkbookSearchHitViewModel>> hits;
  int configured = 0;
};

class SearchNoResultsViewController : public NSViewController {
public:
  explicit SearchNoResultsViewController(const NSCoder& coder);
  void loadView() override;

  virtual void configure(const std::string& searchTerm, const std::shared_ptr<SearchCoordinator>& coordinator);

  std::string searchTerm;
  std::weak_ptr<SearchCoordinator> searchCoordinator;
};
