#pragma once

#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AnnotationChapterCellView;
class AnnotationItemCellView;
class AnnotationRowType;
class AnnotationsHighlightFilterNullViewController;
class AnnotationsNoteFilterNullViewController;
class FiltersViewController;
class AnnotationsNullViewController;
class BasicBox;
class BasicOutlineView;
class BasicScroller;
class BasicView;
class BookViewModel;
class DimmableButton;
class HighlightEventsObserver;
class HighlightItem;
class HighlightListSection;
class HighlightersCoordinator;
class JQHighlighter;
class NSScrollView;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;
class SingleStringViewController;
class UserViewModel;
class WorkbookAnnotationsViewModel_V2;
class WorkbookCoordinator;
template <class Id, class T>
class IdentifiedArray;

// The workbook's Highlights & Notes tab: a header, the Expand and Collapse buttons and
// an outline of the book's highlights under their chapters, or an empty screen that
// says why nothing is listed, or a progress indicator while the list is prepared. Each
// new list keeps the chapters the user collapsed and the scroll position. Main thread.
class WorkbookAnnotationsViewController : public NSViewController,
                                          public NSOutlineViewDataSource,
                                          public NSOutlineViewDelegate {
public:
  using Sections = std::vector<std::shared_ptr<HighlightListSection>>;
  using ExpandedStates = std::map<std::int32_t, bool>;

  explicit WorkbookAnnotationsViewController(const NSCoder& coder);
  ~WorkbookAnnotationsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void populate(const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<WorkbookAnnotationsViewModel_V2>& workbookAnnotationsViewModel,
                        const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator,
                        const std::shared_ptr<UserViewModel>& userViewModel,
                        const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator);
  // The viewer has loaded a page: a pending navigation is over.
  virtual void finishPendingLoad();
  virtual void clearFilters();
  virtual void filterByNotes();
  virtual void filterByHighlighter(const std::shared_ptr<JQHighlighter>& highlighter);
  // Opens the highlight in the book, as a row's action does.
  virtual void openHighlight(const std::shared_ptr<HighlightItem>& item);

  virtual void setData(const Sections& sections);
  virtual void showNullView();
  virtual void showNoteFilterNullView();
  virtual void showHighlightFilterNullView();
  virtual void embedFiltersView();
  virtual void showUnavailableView();
  virtual void expandAll(const std::optional<ExpandedStates>& restoring, bool focus);
  virtual void collapseAll();
  virtual void updateExpandCollapseButtons();
  // (canExpand, canCollapse); none before any chapter is known.
  std::optional<std::pair<bool, bool>> expandCollapseState() const;
  virtual void bindHighlightCount();
  std::pair<std::vector<NSOutlineItem>, NSPoint> visibleItemsAndOrigin() const;
  virtual void restoreScrollPosition(const std::vector<NSOutlineItem>& visibleItems, NSPoint origin);
  static Sections makeSections(const IdentifiedArray<std::string, AnnotationRowType>& rows);

  // The outline's data source and delegate.
  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  void outlineViewItemDidExpand(const Notification& notification) override;
  void outlineViewItemDidCollapse(const Notification& notification) override;
  void outlineViewSelectionIsChanging(const Notification& notification) override;
  void outlineViewSelectionDidChange(const Notification& notification) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> headerView() const { return headerView_.get(); }
  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicView> nullView() const { return nullView_.get(); }
  std::shared_ptr<BasicView> filteredNullView() const { return filteredNullView_.get(); }
  std::shared_ptr<BasicView> filtersView() const { return filtersView_.get(); }
  std::shared_ptr<BasicView> expandCollapseView() const { return expandCollapseView_.get(); }
  std::shared_ptr<DimmableButton> expandButton() const { return expandButton_.get(); }
  std::shared_ptr<BasicBox> lineBetweenButtons() const { return lineBetweenButtons_.get(); }
  std::shared_ptr<DimmableButton> collapseButton() const { return collapseButton_.get(); }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicScroller> verticalScroller() const { return verticalScroller_.get(); }
  std::shared_ptr<BasicOutlineView> outlineView() const { return outlineView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }

  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();
  const std::shared_ptr<SingleStringViewController>& singleStringVC();
  const std::shared_ptr<AnnotationsNullViewController>& annotationsNullVC();
  const std::shared_ptr<AnnotationsNoteFilterNullViewController>& annotationsNoteNullVC();
  const std::shared_ptr<AnnotationsHighlightFilterNullViewController>& annotationsHighlightNullVC();
  const std::shared_ptr<FiltersViewController>& filtersVC();

  std::shared_ptr<WorkbookAnnotationsViewModel_V2> viewModel() const { return workbookAnnotationsViewModel_.lock(); }
  std::shared_ptr<WorkbookCoordinator> workbookCoordinator() const { return workbookCoordinator_.lock(); }
  const Sections& contentData() const { return contentData_; }
  const ExpandedStates& itemsExpandedState() const { return itemsExpandedState_; }
  const std::shared_ptr<HighlightItem>& currentSelectedItem() const { return currentSelectedItem_; }
  std::optional<long> rowToSelect() const { return rowToSelect_; }
  bool pageLoadPending() const { return pageLoadPending_; }
  bool isFilteredByNotes() const { return isFilteredByNotes_; }
  const std::shared_ptr<JQHighlighter>& filteredByHighlight() const { return filteredByHighlight_; }

private:
  std::weak_ptr<WorkbookAnnotationsViewController> weakSelf();
  void bindListModel();
  void bindControls();
  void receive(const IdentifiedArray<std::string, AnnotationRowType>& rows);
  void setRowToSelect(const NSOutlineItem& item);
  void clearCurrentSelectedItem();
  void leaveListForward();
  void selectKeyViewBeforeList();
  void reselectAfterEdit(const std::shared_ptr<HighlightItem>& item);
  void recordExpansion(const Notification& notification, bool expanded);
  void hideProgress();
  void styleButtons(bool canExpand, bool canCollapse);
  void embed(const std::shared_ptr<NSView>& screen, const std::shared_ptr<BasicView>& container);
  std::shared_ptr<AnnotationChapterCellView> makeChapterCellView(const std::shared_ptr<HighlightListSection>& section,
                                                                 BasicOutlineView& outline);
  std::shared_ptr<AnnotationItemCellView> makeItemCellView(const std::shared_ptr<HighlightItem>& item,
                                                           BasicOutlineView& outline);
  NSStoryboard& commonStoryboard();
  NSStoryboard& workbookStoryboard();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> headerView_;
  weak<NSTextField> headerLabel_;
  weak<BasicView> nullView_;
  weak<BasicView> filteredNullView_;
  weak<BasicView> filtersView_;
  weak<BasicView> expandCollapseView_;
  weak<DimmableButton> expandButton_;
  weak<BasicBox> lineBetweenButtons_;
  weak<DimmableButton> collapseButton_;
  weak<BasicBox> lineBelowButtons_;
  weak<NSScrollView> scrollView_;
  weak<BasicScroller> verticalScroller_;
  weak<BasicOutlineView> outlineView_;
  weak<NSTextField> labelAfterScrollview_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;

  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> workbookStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<SingleStringViewController> singleStringVC_;
  std::shared_ptr<AnnotationsNullViewController> annotationsNullVC_;
  std::shared_ptr<AnnotationsNoteFilterNullViewController> annotationsNoteNullVC_;
  std::shared_ptr<AnnotationsHighlightFilterNullViewController> annotationsHighlightNullVC_;
  std::shared_ptr<FiltersViewController> filtersVC_;

  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<WorkbookAnnotationsViewModel_V2> workbookAnnotationsViewModel_;
  std::weak_ptr<WorkbookCoordinator> workbookCoordinator_;
  std::shared_ptr<HighlightItem> currentSelectedItem_;
  bool initialLoad_ = true;
  std::optional<long> rowToSelect_;
  bool isFilteredByNotes_ = false;
  std::shared_ptr<JQHighlighter> filteredByHighlight_;
  bool expandingOrCollapsing_ = false;
  bool pageLoadPending_ = false;
  std::vector<AnyCancellable> subscriptions_;
  ExpandedStates itemsExpandedState_;
  Sections contentData_;
  DisposeBag highlightCountDisposeBag_;
  std::shared_ptr<HighlightEventsObserver> highlightEvents_;
  DisposeBag viewModelDisposeBag_;
};
