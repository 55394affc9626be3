#pragma once

#include "core/shared/viewmodels/SearchResultRow.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BasicBox;
class BasicOutlineView;
class BasicView;
class BookViewModel;
class ContentMatchChapterCellView;
class ContentMatchItemCellView;
class DimmableButton;
class NSScrollView;
class NSStoryboard;
class NSTextField;
class NoSearchResultsViewController;
class SearchCoordinator;
class SearchHitViewModelProtocol;

// A hit of the Content outline (outline items are objects).
class ContentResultsHitItem : public NSObject {
public:
  explicit ContentResultsHitItem(std::shared_ptr<SearchHitViewModelProtocol> hit) : hit(std::move(hit)) {}
  const std::shared_ptr<SearchHitViewModelProtocol> hit;
};

// A chapter of the Content outline with its hits in row order.
class ContentResultsDataItem : public NSObject {
public:
  ContentResultsDataItem(std::string title, std::vector<std::shared_ptr<ContentResultsHitItem>> children)
      : title(std::move(title)), children(std::move(children))
  {
  }
  const std::string title;
  const std::vector<std::shared_ptr<ContentResultsHitItem>> children;
};

// The Content tab of the Search panel: text hits under their chapters in an outline
// that opens fully, under an Expand/Collapse bar, or the empty state when the search
// found no text. Choosing a hit moves the reader there and makes it the current hit,
// which is followed by location: a later search shows a hit at the same place as
// current. Main thread.
class ContentResultsViewController : public NSViewController,
                                     public NSOutlineViewDataSource,
                                     public NSOutlineViewDelegate {
public:
  explicit ContentResultsViewController(const NSCoder& coder);
  ~ContentResultsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<SearchCoordinator> searchCoordinator;

  const std::shared_ptr<NoSearchResultsViewController>& noSearchResultsVC();
  virtual void showNullView();
  virtual void showResults(const std::optional<std::vector<SearchResultRow>>& rows);
  virtual void deselectCurrentItem();
  virtual void bindExpandCollapse();
  virtual void updateExpandCollapseButtons();
  // (can expand, can collapse); none when no row is expandable.
  virtual std::optional<std::pair<bool, bool>> expandCollapseState() const;
  // What choosing a hit does (the hit row's action).
  virtual void chooseHit(const std::shared_ptr<SearchHitViewModelProtocol>& hit,
                         const std::shared_ptr<ContentMatchItemCellView>& row);

  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  void outlineViewItemDidExpand(const Notification& notification) override;
  void outlineViewItemDidCollapse(const Notification& notification) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> nullView() const { return nullView_.get(); }
  std::shared_ptr<BasicView> expandCollapseView() const { return expandCollapseView_.get(); }
  std::shared_ptr<DimmableButton> expandButton() const { return expandButton_.get(); }
  std::shared_ptr<BasicBox> lineBetweenButtons() const { return lineBetweenButtons_.get(); }
  std::shared_ptr<DimmableButton> collapseButton() const { return collapseButton_.get(); }
  std::shared_ptr<BasicBox> lineBelowButtons() const { return lineBelowButtons_.get(); }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicOutlineView> outlineView() const { return outlineView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }
  const std::vector<std::shared_ptr<ContentResultsDataItem>>& contentData() const { return contentData_; }
  const std::shared_ptr<SearchHitViewModelProtocol>& currentSelectedItem() const { return currentSelectedItem_; }

  // The height of a hit row's title button for a hit at an outline width.
  static CGFloat titleHeight(const std::string& text, CGFloat outlineWidth);

private:
  std::weak_ptr<ContentResultsViewController> weakSelf();
  std::shared_ptr<ContentMatchChapterCellView> chapterCellView(const std::shared_ptr<ContentResultsDataItem>& chapter,
                                                               BasicOutlineView& outline);
  std::shared_ptr<ContentMatchItemCellView> hitCellView(const std::shared_ptr<ContentResultsHitItem>& item,
                                                        BasicOutlineView& outline);
  void leaveListForward();
  void leaveListBackward();
  bool isCurrent(const SearchHitViewModelProtocol& hit) const;

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> nullView_;
  weak<BasicView> expandCollapseView_;
  weak<DimmableButton> expandButton_;
  weak<BasicBox> lineBetweenButtons_;
  weak<DimmableButton> collapseButton_;
  weak<BasicBox> lineBelowButtons_;
  weak<NSScrollView> scrollView_;
  weak<BasicOutlineView> outlineView_;
  weak<NSTextField> labelAfterScrollview_;

  std::vector<std::shared_ptr<ContentResultsDataItem>> contentData_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<NoSearchResultsViewController> noSearchResultsVC_;
  std::shared_ptr<SearchHitViewModelProtocol> currentSelectedItem_;
  Cancellables subscriptions_;
};
