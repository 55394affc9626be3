#pragma once

#include "core/shared/viewmodels/FiguresInTOCItem.h"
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
class DimmableButton;
class FigureMatchChapterCellView;
class FigureMatchItemCellView;
class FigureViewModel;
class NSScrollView;
class NSStoryboard;
class NSTextField;
class NoSearchResultsViewController;
class SearchCoordinator;

// A figure of the Figures outline (outline items are objects).
class FigureResultsFigureItem : public NSObject {
public:
  explicit FigureResultsFigureItem(std::shared_ptr<FigureViewModel> figure) : figure(std::move(figure)) {}
  const std::shared_ptr<FigureViewModel> figure;
};

// A chapter of the Figures outline; untitled when the figures were found without a
// table of contents.
class FigureResultsChapterItem : public NSObject {
public:
  FigureResultsChapterItem(FiguresInTOCItem section, std::vector<std::shared_ptr<FigureResultsFigureItem>> figures)
      : section(std::move(section)), figures(std::move(figures))
  {
  }
  std::string title() const;
  const FiguresInTOCItem section;
  const std::vector<std::shared_ptr<FigureResultsFigureItem>> figures;
};

// The Figures tab of the Search panel: the figures whose caption or alternative text
// holds the term, under their chapters in an outline that opens fully, under an
// Expand/Collapse bar, or the empty state. Choosing a figure moves the reader there
// and makes it the current one, followed by location across searches. Main thread.
class FigureResultsViewController : public NSViewController,
                                    public NSOutlineViewDataSource,
                                    public NSOutlineViewDelegate {
public:
  explicit FigureResultsViewController(const NSCoder& coder);
  ~FigureResultsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& searchTerm,
                         const std::shared_ptr<SearchCoordinator>& coordinator,
                         const std::vector<FiguresInTOCItem>& figures);
  const std::shared_ptr<NoSearchResultsViewController>& noSearchResultsVC();
  virtual void showNullView();
  virtual void showResults(const std::vector<FiguresInTOCItem>& sections);
  virtual void deselectCurrentItem();
  // The height of a figure row's button for the figure at the outline's width.
  virtual CGFloat figureButtonHeight(const FigureViewModel& figure, CGFloat outlineWidth) const;
  virtual void bindExpandCollapse();
  virtual void updateExpandCollapseButtons();
  virtual std::optional<std::pair<bool, bool>> expandCollapseState() const;
  // What choosing a figure does (the figure row's action).
  virtual void selectFigure(const std::shared_ptr<FigureViewModel>& figure,
                            const std::shared_ptr<FigureMatchItemCellView>& row);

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
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicOutlineView> outlineView() const { return outlineView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }
  const std::vector<std::shared_ptr<FigureResultsChapterItem>>& contentData() const { return contentData_; }
  const std::string& searchTerm() const { return searchTerm_; }
  const std::shared_ptr<FigureViewModel>& currentSelectedItem() const { return currentSelectedItem_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  std::shared_ptr<SearchCoordinator> searchCoordinator() const { return searchCoordinator_.lock(); }

private:
  std::weak_ptr<FigureResultsViewController> weakSelf();
  std::shared_ptr<FigureMatchChapterCellView> chapterCellView(const std::shared_ptr<FigureResultsChapterItem>& chapter,
                                                              BasicOutlineView& outline);
  std::shared_ptr<FigureMatchItemCellView> figureCellView(const std::shared_ptr<FigureResultsFigureItem>& item,
                                                          BasicOutlineView& outline);
  void leaveListForward();
  void leaveListBackward();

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

  std::vector<std::shared_ptr<FigureResultsChapterItem>> contentData_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::string searchTerm_;
  std::weak_ptr<SearchCoordinator> searchCoordinator_;
  std::shared_ptr<NSStoryboard> searchStoryboard_;
  std::shared_ptr<NoSearchResultsViewController> noSearchResultsVC_;
  std::shared_ptr<FigureViewModel> currentSelectedItem_;
  Cancellables subscriptions_;
};
