#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/NSObject.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookPanelsCoordinator;
class BookState;
class BookViewModel;
class CitationViewController;
class CopyURLViewController;
class NSMenuItem;
class NSStoryboard;
class NSViewController;
class PageLabelsCoordinator;
class PopupWindows;
class TOCViewController;
class TableOfContentsItemViewModel;
class ViewerBookViewController;

// One reader window's table of contents: it configures the index panel and installs it
// once the book's table of contents has loaded, open or closed as the book's state
// says; keeps the reader's last place from the viewer's navigation and scrolling (for
// a second after a jump from the panel, scrolling is not followed) and marks its entry;
// republishes the page labels; opens the citation and copy-link popups for the last
// place; and fills the main menu's table-of-contents submenus for its window.
class TOCCoordinator : public NSObject, public Coordinator {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  static constexpr double jumpSettleTime = 1.0;
  static constexpr const char* tocTopLevelAction = "handleTOCTopLevel:";
  static constexpr const char* tocSubLevelAction = "handleTOCSubLevel:";

  TOCCoordinator(std::string appTitleAndVersion, const std::shared_ptr<BookViewModel>& bookViewModel,
                 const std::shared_ptr<ViewerBookViewController>& viewer, const std::shared_ptr<BookState>& bookState,
                 const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator);
  ~TOCCoordinator() override;

  const std::shared_ptr<NSStoryboard>& tocStoryboard();
  const std::shared_ptr<TOCViewController>& tocViewController();
  const std::shared_ptr<CitationViewController>& citationVC();
  const std::shared_ptr<CopyURLViewController>& copyURLVC();

  void start() override;
  virtual void syncTOC();
  virtual void resetPageLabelChange();
  virtual void bindReaderDelegate();
  virtual void bindTableOfContents();
  virtual void installTOCPanel();
  virtual std::optional<std::string> currentPageLabel();
  // The item whose action is handleTOCTopLevel: its submenu is emptied and filled with
  // the top-level entries; false (disabled) before the table of contents has loaded.
  virtual bool populateTOCMenu(NSMenuItem& item);
  virtual void showCitations();
  virtual void showCopyURL();
  // An item whose action is handleTOCSubLevel: its submenu, holding only its go-to row,
  // gets the entry's sub-entries.
  virtual bool populateTOCSubmenu(NSMenuItem& item);
  virtual void clearTOCItem();

  CurrentValueSubject<PageLabels> pageLabels{PageLabels{}};
  CurrentValueSubject<std::optional<JQBookLocation>> lastLocation{std::nullopt};
  PassthroughSubject<void> tocReady;

  std::shared_ptr<TableOfContentsItemViewModel> tocItemViewModel() const { return tocItemViewModel_.lock(); }
  const std::shared_ptr<PageLabelsCoordinator>& pageLabelsCoordinator() const { return pageLabelsCoordinator_; }
  bool isPagelabelChange() const { return isPagelabelChange_; }
  bool expandOnSync() const { return expandOnSync_; }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::string& appTitleAndVersion() const { return appTitleAndVersion_; }

private:
  std::shared_ptr<NSMenuItem> makeMenuRow(const std::shared_ptr<TableOfContentsItemViewModel>& item) const;
  void showPopup(const std::shared_ptr<NSViewController>& content, const std::string& titleKey,
                 const std::string& image);
  std::weak_ptr<TOCCoordinator> weakSelf();

  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<TableOfContentsItemViewModel> tocItemViewModel_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator_;
  std::weak_ptr<BookState> bookState_;
  std::shared_ptr<PageLabelsCoordinator> pageLabelsCoordinator_;
  Cancellables subscriptions_;
  DisposeBag bag_;
  bool needToClearTOCMenu_ = true;
  bool isPagelabelChange_ = false;
  bool expandOnSync_ = true;
  const std::string appTitleAndVersion_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> tocStoryboard_;
  std::shared_ptr<TOCViewController> tocViewController_;
  std::shared_ptr<CitationViewController> citationVC_;
  std::shared_ptr<CopyURLViewController> copyURLVC_;
};
