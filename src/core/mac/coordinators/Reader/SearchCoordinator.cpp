#include "core/mac/coordinators/Reader/SearchCoordinator.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/controllers/Reader/Search/SearchViewController.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"

SearchCoordinator::SearchCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                                     const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                     const std::shared_ptr<ViewerBookViewController>& viewer,
                                     const std::shared_ptr<BookState>& bookState,
                                     const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
    : bookViewModel_(bookViewModel), bookPanelsCoordinator_(bookPanelsCoordinator), viewer_(viewer),
      bookState_(bookState), libraryCoordinator_(libraryCoordinator)
{
}

SearchCoordinator::~SearchCoordinator() = default;

const std::shared_ptr<SearchViewController>& SearchCoordinator::searchViewController()
{
  if (!searchViewController_) {
    searchViewController_ = std::make_shared<SearchViewController>();
    searchViewController_->loadViewIfNeeded();
  }
  return searchViewController_;
}

const std::shared_ptr<NSViewController>& SearchCoordinator::searchNullScreenVC()
{
  if (!searchNullScreenVC_) {
    const auto screen = makePlaceholderScreen(300, 300);
    screen.title->setStringValue(NSLocalizedString("tab_search_title"));
    searchNullScreenVC_ = std::make_shared<NSViewController>();
    searchNullScreenVC_->setView(screen.root);
  }
  return searchNullScreenVC_;
}

void SearchCoordinator::performBookSearch(const std::string&) {}

void SearchCoordinator::resetSearchPanel(bool)
{
  const auto& panel = searchViewController();
  panel->showContent(searchNullScreenVC());
  panel->showProgress(false);
  panel->searchBoxViewController()->clearSearchField();
}

void SearchCoordinator::showSearchPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate)
{
  const auto split = host ? host->splitView() : nullptr;
  if (!split)
    return;
  const auto title = NSLocalizedString("tab_search_title");
  split->showInDetailsPanel(searchViewController(), title, animate);
  announce(String::format(NSLocalizedString("Opening the %@ Panel"), title));
}
