#pragma once

#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class BasicBox;
class BasicOutlineView;
class BasicView;
class ContentMatchChapterCellView;
class DimmableButton;
class NSScrollView;
class NSTextField;
class NoSearchResultsViewController;
class ResultItemCellView;

// What the outline tabs of the Search panel share: hits under their chapters in an
// outline that opens fully, under an Expand/Collapse bar, or the empty state in their
// place; the chapter rows; the current hit cleared from every row that shows it; Tab
// and Shift-Tab past the ends of the list. The tab keeps its data and makes its hit
// rows. Main thread.
class ResultOutlineViewController : public NSViewController,
                                    public NSOutlineViewDataSource,
                                    public NSOutlineViewDelegate {
public:
  ~ResultOutlineViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  const std::shared_ptr<NoSearchResultsViewController>& noSearchResultsVC();
  virtual void bindExpandCollapse();
  virtual void updateExpandCollapseButtons();
  // (can expand, can collapse); none when no row is expandable.
  virtual std::optional<std::pair<bool, bool>> expandCollapseState() const;

  void outlineViewItemDidExpand(const Notification& notification) override;
  void outlineViewItemDidCollapse(const Notification& notification) override;
  using NSOutlineViewDelegate::outlineView;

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

protected:
  // The outline's one column and its (localised) label read out.
  ResultOutlineViewController(const NSCoder& coder, std::string columnName, std::string accessibilityLabel);

  // The tab's rows, each under its identifier.
  virtual void registerRows(BasicOutlineView& outline) = 0;

  // The empty state with these texts in place of the bar and the outline.
  void showEmptyState(const std::string& title, const std::string& message);
  // The bar and the outline in place of the empty state.
  void showOutline();
  // The outline read again from the tab's data, nothing selected, every chapter opened.
  void reloadOutline();

  // A chapter row for `chapter` with `count` hits, made by the outline under `identifier`.
  std::shared_ptr<ContentMatchChapterCellView> chapterRow(BasicOutlineView& outline, const char* identifier,
                                                          const NSOutlineItem& chapter, const std::string& title,
                                                          std::size_t count);
  // The width the outline gives the row of `item` (the outline's width when it has no
  // row): a row sized to it before it is configured lays its text out once, not again
  // when the outline places it.
  static CGFloat rowWidth(const BasicOutlineView& outline, const NSOutlineItem& item);
  // Tab and Shift-Tab out of a row, as a row's callbacks.
  std::function<void()> leaveForward();
  std::function<void()> leaveBackward();
  // Clears the mark of every hit row for which `showsCurrent` holds; false when none did.
  bool clearCurrentRows(const std::function<bool(const ResultItemCellView&)>& showsCurrent);

private:
  std::weak_ptr<ResultOutlineViewController> weakSelf();
  void updateExpandCollapseButtonsAfterChanges();
  void leaveListForward();
  void leaveListBackward();

  const std::string columnName_;
  const std::string accessibilityLabel_;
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

  std::shared_ptr<NoSearchResultsViewController> noSearchResultsVC_;
  bool expandCollapseUpdatePending_ = false;
  Cancellables subscriptions_;
};
