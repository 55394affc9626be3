#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>

class BookNavBarCoordinator;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookViewModel;
class BookmarksViewModel;
class FlashcardPanelCoordinator;
class HighlightersCoordinator;
class ReaderViewModel;
class SplitviewViewController;
class TabbedViewController;
class UserViewModel;
class ViewerBookViewController;

// The workbook panel of one reader. An early form: its three tabs (annotations,
// bookmarks, flashcards) are empty screens until the workbook is built.
class WorkbookCoordinator : public Coordinator {
public:
  struct Partners {
    std::weak_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<UserViewModel> userViewModel;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<HighlightersCoordinator> highlightersCoordinator;
    std::weak_ptr<ViewerBookViewController> viewer;
    std::weak_ptr<BookmarksViewModel> bookmarksViewModel;
    std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator;
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<BookReaderDelegate> readerDelegate;
    std::weak_ptr<BookNavBarCoordinator> navBarCoordinator;
  };

  explicit WorkbookCoordinator(Partners partners);
  ~WorkbookCoordinator() override;

  // Made on first use from the "Common" storyboard, its tabs configured.
  const std::shared_ptr<TabbedViewController>& tabbedViewController();
  // In the split view's details panel under "Workbook", announced.
  virtual void showPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate);

  const Partners& partners() const { return partners_; }

private:
  Partners partners_;
  std::shared_ptr<TabbedViewController> tabbedViewController_;
};
