#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/coordinators/Coordinator.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"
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
class FlashcardsCoordinator;
class HighlightersCoordinator;
class JQLink;
class LibraryCoordinator;
class NSMenuItem;
class NSView;
class NSViewController;
class PreferencesCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class UserViewModel;
class WindowController;
class ShowPanelViewController;
class SplitviewViewController;
class NSStoryboard;
class TOCCoordinator;
class ViewerBookViewController;

// The coordinator of a reader window's panels. So far: it lays the split view out with
// the viewer in the book container at its centre, makes and starts the book's TOC
// coordinator and passes its page labels on, forwards the main menu's
// table-of-contents validation to it, and places and toggles the index panel. The
// trailing panels, the margin and the feature coordinators come with the reader window.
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

  explicit BookPanelsCoordinator(Partners partners);
  ~BookPanelsCoordinator() override;

  virtual void start(NSSize windowSize, const std::string& appTitleAndVersion, bool flashcardsEnabled);
  // The split view fills the host view of the reader window's controller.
  virtual void embedSplitview(const std::shared_ptr<NSViewController>& parent, const std::shared_ptr<NSView>& view);
  virtual void restoreTrailingPanel();
  virtual void onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                          const std::optional<std::string>& searchQuery, std::optional<TrailingPanelType> panelType);
  // While an overlay covers the reader, the panels carry no accessibility roles.
  virtual void setPanelsAccessibilityRolesHidden(bool hidden);
  virtual void tearDown();
  // False without a TOC coordinator.
  virtual bool populateTOCMenu(NSMenuItem& item);
  virtual bool populateTOCGoToMenu(NSMenuItem& item);
  // Made on first use from the "Book" storyboard; its split view exists once its view
  // has loaded, and until then placing or toggling the panel does nothing.
  const std::shared_ptr<SplitviewViewController>& splitviewVC();
  virtual void setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController, const std::string& title,
                             bool open);
  virtual void toggleTOCPanel(bool open, bool animate);

  // Made on first use from the "Book" storyboard, its view loaded.
  const std::shared_ptr<BookContainerViewController>& bookContainerVC();

  std::shared_ptr<TOCCoordinator> tocCoordinator;
  std::shared_ptr<FlashcardsCoordinator> flashcardsCoordinator;
  std::shared_ptr<AskwynCoordinator> askwynCoordinator;
  Published<bool> hasAskwyn{false};
  CurrentValueSubject<PageLabels> pageLabels{PageLabels{}};

protected:
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::shared_ptr<BookState> bookState_;

private:
  const std::shared_ptr<NSStoryboard>& bookStoryboard();
  void installReaderViewController(const std::shared_ptr<ViewerBookViewController>& viewer);

  Partners partners_;
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::shared_ptr<SplitviewViewController> splitviewVC_;
  std::shared_ptr<BookContainerViewController> bookContainerVC_;
  std::weak_ptr<ViewerBookViewController> readerViewController_;
  Cancellables subscriptions_;
};
