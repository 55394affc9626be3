#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/coordinators/Coordinator.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AskwynCoordinator;
class BookContainerViewController;
class BookReaderDelegate;
class BookState;
class BookToolbarCoordinator;
class BookViewModel;
class BookmarksViewModel;
class FlashcardDeckViewModel;
class FlashcardPanelCoordinator;
class FlashcardsCoordinator;
class GutterViewController;
class HighlightEventsObserver;
class HighlightItem;
class HighlightersCoordinator;
class JQLink;
class JQPopupMenuLocation;
class LibraryCoordinator;
class NSMenuItem;
class NSObject;
class NSStoryboard;
class NSView;
class NSViewController;
class PreferencesCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class SearchCoordinator;
class ShowPanelViewController;
class SplitviewViewController;
class TOCCoordinator;
class UserViewModel;
class ViewerBookViewController;
class WindowController;
class WorkbookCoordinator;

// The panels of one reader window or tab: the split view with the book container at
// its centre, the table of contents on the leading side and, on the trailing side, one
// panel (search, workbook, study questions) or the margin. It owns the coordinators of
// those panels, remembers the open panel in the book's state, acts on the request the
// book was opened with, and opens the note of a highlight just made in the margin.
// Main thread.
class BookPanelsCoordinator : public Coordinator, public std::enable_shared_from_this<BookPanelsCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  // Every partner but the book is held weakly.
  struct Partners {
    std::shared_ptr<BookState> bookState;
    std::weak_ptr<BookToolbarCoordinator> bookToolbarCoordinator;
    std::weak_ptr<ViewerBookViewController> viewer;
    std::shared_ptr<BookViewModel> bookViewModel;
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<UserViewModel> userViewModel;
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<BookReaderDelegate> readerDelegate;
    std::weak_ptr<HighlightersCoordinator> highlightersCoordinator;
    std::weak_ptr<BookmarksViewModel> bookmarksViewModel;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
    std::weak_ptr<PreferencesCoordinator> preferencesCoordinator;
    std::weak_ptr<WindowController> windowController;
    std::optional<URL> askwynLearnMoreUrl;
  };

  // The margin's note editor opens for a highlight made with this context.
  static constexpr const char* noteEditContext = "Note2Edit";
  static constexpr const char* fastHighlightContext = "fasthighlight";
  // Where a popup beside the details panel goes: right of it (or in from its right
  // edge), below its top.
  static constexpr CGFloat popupLeftOffset = 10;
  static constexpr CGFloat popupTopOffset = 125;
  static constexpr double askwynPopoverDelay = 1.0;

  explicit BookPanelsCoordinator(Partners partners);
  ~BookPanelsCoordinator() override;

  // Life cycle
  virtual void start(NSSize windowSize, const std::string& appTitleAndVersion, bool flashcardsEnabled);
  // The split view fills the host view of the reader window's controller.
  virtual void embedSplitview(const std::shared_ptr<NSViewController>& parent, const std::shared_ptr<NSView>& view);
  // The panel the book had open last time; study questions are never reopened.
  virtual void restoreTrailingPanel();
  virtual void onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                          const std::optional<std::string>& searchQuery, std::optional<TrailingPanelType> panelType);
  virtual void tearDown();

  // The trailing panel: every opening and closing goes through setTrailingVC.
  virtual void setTrailingVC(TrailingPanelType type, bool animate, bool showGutterAfter,
                             bool shouldFocusDisclosureButton);
  virtual void toggleSearchPanel();
  virtual void toggleWorkbookPanel();
  virtual void toggleAskwynPanel();
  virtual void openAskwynPanelIfAvailable();
  virtual void showFlashcardsInWorkbook();
  bool isTrailingPanel(TrailingPanelType type) const { return trailingPanelType_ == type; }
  bool isTrailingPanelOpen() const { return trailingPanelType_ != TrailingPanelType::none; }
  TrailingPanelType trailingPanelType() const { return trailingPanelType_; }
  // The split view closed the details panel by itself.
  virtual void detailsPanelClosed();

  // Made when first needed; each replaces the one before.
  virtual void createSearchCoordinator();
  virtual void createWorkbookCoordinator();
  virtual void createFlashcardPanelCoordinator();

  // Navigation and search
  virtual void search(const std::string& query);
  // The link's own search terms when no query is given.
  virtual void openLink(const std::shared_ptr<JQLink>& link, const std::optional<std::string>& searchQuery);
  virtual void navigate(const std::optional<JQBookLocation>& location, const std::optional<std::string>& searchQuery);
  // A location text as the study-question panel sends it; an unusable one does nothing.
  virtual void navigate(const std::string& locationString);

  // Highlights the viewer made
  virtual void handleHighlightCreated(JQHighlightToken token, const std::string& context,
                                      const std::shared_ptr<JQPopupMenuLocation>& popupLocation);
  // Waits for the collection that holds the highlight; a later highlight cancels the wait.
  virtual void expectNewHighlight(JQHighlightToken token, const std::string& context, CGFloat verticalPosition);

  // Margin
  virtual bool isGutterExpanded();
  virtual void toggleGutterExpanded(const std::shared_ptr<NSObject>& sender = nullptr);
  virtual void showInMargin(const std::shared_ptr<HighlightItem>& item, bool deleteIfNoNote, CGFloat verticalPosition);
  virtual void showMarginAndOpen(const std::shared_ptr<HighlightItem>& item);

  // Study questions
  virtual void askwynButtonClicked(bool show);
  virtual void refreshAskwynMargin();
  virtual void refreshAskwynAvailability();

  // Table of contents: false without a TOC coordinator.
  virtual bool populateTOCMenu(NSMenuItem& item);
  virtual bool populateTOCGoToMenu(NSMenuItem& item);
  virtual void setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController, const std::string& title,
                             bool open);
  virtual void toggleTOCPanel(bool open, bool animate);
  // Stores "ShowTOCOnOpen" and updates the toolbar's contents button.
  virtual void indexPanelVisibilityChanged(bool visible);

  // Other services
  virtual void readAloudFrom(const JQBookLocation& location);
  virtual void fitPanelsToWindow();
  // While an overlay covers the reader, the panels carry no accessibility roles.
  virtual void setPanelsAccessibilityRolesHidden(bool hidden);
  std::vector<std::shared_ptr<FlashcardDeckViewModel>> flashcardDecks() const;
  // Screen coordinates of a popup of that size beside the details panel, or over it
  // inside the window when the screen leaves no room beside it; none without a panel
  // in a window.
  virtual std::optional<NSPoint> detailsPanelPointInWindow(NSSize popupSize);
  // Keyboard resizing: whether the split view took the step.
  virtual bool resizePanel(bool leading, bool leftArrow, CGFloat step);

  // Made on first use, views loaded.
  const std::shared_ptr<SplitviewViewController>& splitviewVC();
  const std::shared_ptr<BookContainerViewController>& bookContainerVC();
  const std::shared_ptr<GutterViewController>& gutterViewController();
  // The reader's preferences, for the book menu; none once gone.
  std::shared_ptr<PreferencesCoordinator> preferencesCoordinator() const { return preferencesCoordinator_.lock(); }

  Published<bool> hasAskwyn{false};
  // The index panel's last reported visibility.
  Published<std::optional<bool>> tocVisible;
  CurrentValueSubject<PageLabels> pageLabels{PageLabels{}};

  std::shared_ptr<TOCCoordinator> tocCoordinator;
  std::shared_ptr<FlashcardsCoordinator> flashcardsCoordinator;
  std::shared_ptr<AskwynCoordinator> askwynCoordinator;
  std::shared_ptr<SearchCoordinator> searchCoordinator;
  std::shared_ptr<WorkbookCoordinator> workbookCoordinator;
  std::shared_ptr<FlashcardPanelCoordinator> flashcardPanelCoordinator;
  std::shared_ptr<HighlightEventsObserver> highlightEvents;

private:
  const std::shared_ptr<NSStoryboard>& bookStoryboard();
  void installReaderViewController(const std::shared_ptr<ViewerBookViewController>& viewer);
  void setUpMargin();
  void bindSplitviewHost();
  void leaveTrailingPanel(TrailingPanelType leaving);
  void closeTrailingPanel(bool announceClosing, bool animate, bool showGutterAfter, bool shouldFocusDisclosureButton);
  std::string bookId() const;

  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<BookToolbarCoordinator> bookToolbarCoordinator_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookReaderDelegate> bookReaderDelegate_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::optional<URL> askwynLearnMoreUrl_;
  TrailingPanelType trailingPanelType_ = TrailingPanelType::none;
  Cancellables subscriptions_;
  std::weak_ptr<ViewerBookViewController> readerViewController_;
  DisposeBag bag_;
  DisposeBag expectingNewAddNoteHighlightBag_;
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::shared_ptr<NSStoryboard> gutterStoryboard_;
  std::shared_ptr<SplitviewViewController> splitviewVC_;
  std::shared_ptr<BookContainerViewController> bookContainerVC_;
  std::shared_ptr<GutterViewController> gutterViewController_;
};
