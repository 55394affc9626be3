#pragma once

#include "core/shared/viewmodels/FiguresInTOCItem.h"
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
