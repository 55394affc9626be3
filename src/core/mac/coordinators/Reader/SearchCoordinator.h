#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <string>

class BookPanelsCoordinator;
class BookState;
class BookViewModel;
class LibraryCoordinator;
class NSViewController;
class SearchViewController;
class SplitviewViewController;
class ViewerBookViewController;

// In-book search of one reader. An early form: its panel shows the search box over an
// empty intro screen, and a search itself finds nothing until in-book search is built.
class SearchCoordinator : public Coordinator {
public:
  SearchCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                    const std::shared_ptr<ViewerBookViewController>& viewer,
                    const std::shared_ptr<BookState>& bookState,
                    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  ~SearchCoordinator() override;

  // Made on first use, views loaded.
  const std::shared_ptr<SearchViewController>& searchViewController();
  const std::shared_ptr<NSViewController>& searchNullScreenVC();

  virtual void performBookSearch(const std::string& text);
  // The intro screen, no progress, an empty field.
  virtual void resetSearchPanel(bool rearmTypeAhead);
  // In the split view's details panel under the panel's title, announced.
  virtual void showSearchPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate);

private:
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::shared_ptr<SearchViewController> searchViewController_;
  std::shared_ptr<NSViewController> searchNullScreenVC_;
};
