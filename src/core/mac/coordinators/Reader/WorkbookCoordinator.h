#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>

class BookNavBarCoordinator;
class BookPanelsCoordinator;
class BookReaderDelegate;
class BookViewModel;
class BookmarkViewModel;
class BookmarksViewModel;
class FlashcardPanelCoordinator;
class HighlightItem;
class HighlightersCoordinator;
class NSStoryboard;
class ReaderViewModel;
class SearchNullScreenViewController;
class SplitviewViewController;
class TabbedViewController;
class UserDataStoreClient;
class UserViewModel;
class ViewerBookViewController;
class WorkbookAnnotationsViewController;
class WorkbookBookmarksViewController;
class WorkbookViewController;
template <class Client>
class Dependency;

// The workbook panel of one reader: its frame with the three tabs (highlights and
// notes, bookmarks, flashcards), shown in the reader's right-hand panel, and the tabs'
// requests that reach beyond them: move to a highlight, bookmark the page shown,
// delete a bookmark, open the reader preferences, close the panel. Made once per
// reader with make(), kept by the panels coordinator and shown again at each opening.
// Main thread.
class WorkbookCoordinator : public Coordinator, public std::enable_shared_from_this<WorkbookCoordinator> {
public:
  // Every partner is held weakly, but the book and user view models.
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

  // Builds the panel: the frame, its close action and focus, the page-load binding
  // and the tabs.
  static std::shared_ptr<WorkbookCoordinator> make(Partners partners);
  explicit WorkbookCoordinator(Partners partners);
  ~WorkbookCoordinator() override;

  virtual void bind();
  virtual void setUpWorkbookView();
  virtual void setUpTabs();
  virtual void showReaderPreferences();
  virtual bool isFastHighlightingOn();
  virtual void navigateToHighlight(const std::shared_ptr<HighlightItem>& highlight);
  // True when the viewer made a bookmark of the page it shows.
  virtual bool bookmarkCurrentPage();
  // In the split view's details panel under "Workbook", announced.
  virtual void showPanel(const std::shared_ptr<SplitviewViewController>& host, bool animate);
  virtual void deleteBookmark(const std::shared_ptr<BookmarkViewModel>& bookmark);

  // Made on first use, each with its view loaded.
  const std::shared_ptr<WorkbookViewController>& workbookViewController();
  const std::shared_ptr<TabbedViewController>& tabbedViewController();
  const std::shared_ptr<SearchNullScreenViewController>& searchNullScreenVC();
  const std::shared_ptr<WorkbookAnnotationsViewController>& workbookAnnotationsVC();
  const std::shared_ptr<WorkbookBookmarksViewController>& workbookBookmarksVC();

  std::shared_ptr<ViewerBookViewController> lexivaneBookVC() const { return lexivaneBookVC_.lock(); }
  std::shared_ptr<BookmarksViewModel> bookmarksViewModel() const { return bookmarksViewModel_.lock(); }
  std::shared_ptr<BookPanelsCoordinator> bookPanelsCoordinator() const { return bookPanelsCoordinator_.lock(); }
  const std::shared_ptr<BookViewModel>& bookViewModel() const { return bookViewModel_; }
  std::shared_ptr<HighlightersCoordinator> highlightersCoordinator() const { return highlightersCoordinator_.lock(); }

private:
  NSStoryboard& workbookStoryboard();
  NSStoryboard& commonStoryboard();
  NSStoryboard& searchStoryboard();

  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<BookNavBarCoordinator> bookNavBarCoordinator_;
  std::shared_ptr<UserViewModel> userViewModel_;
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::unique_ptr<Dependency<UserDataStoreClient>> userDataStore_;
  DisposeBag bag_;
  std::shared_ptr<NSStoryboard> workbookStoryboard_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<WorkbookViewController> workbookViewController_;
  std::shared_ptr<TabbedViewController> tabbedViewController_;
  std::shared_ptr<SearchNullScreenViewController> searchNullScreenVC_;
  std::shared_ptr<WorkbookAnnotationsViewController> workbookAnnotationsVC_;
  std::shared_ptr<WorkbookBookmarksViewController> workbookBookmarksVC_;
};
