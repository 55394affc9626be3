#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "core/shared/viewmodels/InterleavesSearchHitsWithChapterHeadings.h"
#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/layers/CIFilter.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicOutlineView;
class BasicTextField;
class BasicView;
class BookContentSearchResultsViewModel;
class BookViewModel;
class ContentMatchChapterCellView;
class ContentMatchHeaderCellView;
class ContentMatchItemCellView;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSScrollView;
class NSStoryboard;
class ProgressIndicatorViewController;
class RotorHandlerProtocol;
class SearchHitViewModelProtocol;
class TableOfContentsItemViewModel;

// The side panel beside the library with one book's content matches: the book's header
// row, then its chapters that hold matches, each with its hits. A hit opens the book
// there with the query and the reader's Search panel; Escape or the header's close
// button closes the panel.
class SearchPanelViewController : public NSViewController,
                                  public NSOutlineViewDataSource,
                                  public NSOutlineViewDelegate,
                                  public RotorItemProtocol,
                                  protected InterleavesSearchHitsWithChapterHeadings {
public:
  static constexpr CGFloat panelWidth = 420;
  static constexpr CGFloat headerRowHeight = 181;
  static constexpr CGFloat rowHeight = 45;

  explicit SearchPanelViewController(const NSCoder& coder);
  ~SearchPanelViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Rebuilds the outline from the book's table of contents, now and whenever it loads.
  virtual void configure(const std::string& query, const std::shared_ptr<BookContentSearchResultsViewModel>& results);
  virtual void bindEvents();
  virtual void buildRotors();
  virtual void showResults(const std::vector<SearchResultRow>& rows);
  virtual void showProgressOverlay(const std::optional<std::string>& topText,
                                   const std::optional<std::string>& bottomText);
  // Makes its window key and the outline the first responder.
  virtual void focusPanel();
  virtual std::shared_ptr<ContentMatchHeaderCellView> makeHeaderRow(BasicOutlineView& outlineView);
  virtual void clearCurrentItem();

  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }

  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  void outlineViewItemDidExpand(const Notification&) override {}
  void outlineViewItemDidCollapse(const Notification&) override {}

  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> closeViewView() const { return closeViewView_.get(); }
  std::shared_ptr<BasicView> panelInfoView() const { return panelInfoView_.get(); }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicOutlineView> outlineView() const { return outlineView_.get(); }
  std::shared_ptr<BasicView> overlayView() const { return overlayView_.get(); }
  std::shared_ptr<BasicTextField> overlayTopLabel() const { return overlayTopLabel_.get(); }
  std::shared_ptr<BasicTextField> overlayBottomLabel() const { return overlayBottomLabel_.get(); }
  const std::string& query() const { return query_; }
  const std::shared_ptr<SearchHitViewModelProtocol>& currentSelectedItem() const { return currentSelectedItem_; }
  // The chapters as shown: title and hits, after the header row.
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<SearchHitViewModelProtocol>>>> chapters() const;
  ProgressIndicatorViewController& progressIndicatorVC();

  // A row of the outline; the outline keeps rows by object.
  struct ContentResultsDataItem;
  class ContentItem;
  class OutlineNode;

private:
  std::weak_ptr<SearchPanelViewController> weakSelf();
  std::shared_ptr<ContentMatchChapterCellView> chapterRow(const std::shared_ptr<OutlineNode>& node,
                                                          BasicOutlineView& outline);
  std::shared_ptr<ContentMatchItemCellView> hitRow(const std::shared_ptr<NSObject>& item, BasicOutlineView& outline);
  void openHit(const std::shared_ptr<SearchHitViewModelProtocol>& hit, const std::shared_ptr<ContentMatchItemCellView>& row);
  void tabOut();
  void backtabOut();
  void rebuild(const std::shared_ptr<BookContentSearchResultsViewModel>& results,
               const std::vector<std::shared_ptr<TableOfContentsItemViewModel>>& toc);

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> closeViewView_;
  weak<BasicView> panelInfoView_;
  weak<NSLayoutConstraint> panelInfoViewWidthConstraint_;
  weak<NSScrollView> scrollView_;
  weak<BasicOutlineView> outlineView_;
  weak<BasicView> overlayView_;
  weak<BasicTextField> overlayTopLabel_;
  weak<BasicTextField> overlayBottomLabel_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  Cancellables subscriptions_;
  std::vector<std::shared_ptr<OutlineNode>> contentData_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::optional<CIFilter> shadedCoverFilter_;
  std::shared_ptr<SearchHitViewModelProtocol> currentSelectedItem_;
  std::optional<DisposeBag> interleaveDisposeBag_;
  std::string query_;
};
