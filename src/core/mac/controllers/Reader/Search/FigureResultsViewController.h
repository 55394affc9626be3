#pragma once

#include "core/mac/controllers/Reader/Search/ResultOutlineViewController.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class FigureMatchItemCellView;
class FigureViewModel;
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
class FigureResultsViewController : public ResultOutlineViewController {
public:
  explicit FigureResultsViewController(const NSCoder& coder);
  ~FigureResultsViewController() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& searchTerm,
                         const std::shared_ptr<SearchCoordinator>& coordinator,
                         const std::vector<FiguresInTOCItem>& figures);
  virtual void showNullView();
  virtual void showResults(const std::vector<FiguresInTOCItem>& sections);
  virtual void deselectCurrentItem();
  // The height of a figure row's button for the figure at the outline's width.
  virtual CGFloat figureButtonHeight(const FigureViewModel& figure, CGFloat outlineWidth) const;
  // What choosing a figure does (the figure row's action).
  virtual void selectFigure(const std::shared_ptr<FigureViewModel>& figure,
                            const std::shared_ptr<FigureMatchItemCellView>& row);

  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;

  using ResultOutlineViewController::outlineView;
  const std::vector<std::shared_ptr<FigureResultsChapterItem>>& contentData() const { return contentData_; }
  const std::string& searchTerm() const { return searchTerm_; }
  const std::shared_ptr<FigureViewModel>& currentSelectedItem() const { return currentSelectedItem_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  std::shared_ptr<SearchCoordinator> searchCoordinator() const { return searchCoordinator_.lock(); }

protected:
  void registerRows(BasicOutlineView& outline) override;

private:
  std::weak_ptr<FigureResultsViewController> weakSelf();
  std::shared_ptr<FigureMatchItemCellView> figureCellView(const std::shared_ptr<FigureResultsFigureItem>& item,
                                                          BasicOutlineView& outline);

  std::vector<std::shared_ptr<FigureResultsChapterItem>> contentData_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::string searchTerm_;
  std::weak_ptr<SearchCoordinator> searchCoordinator_;
  std::shared_ptr<FigureViewModel> currentSelectedItem_;
};
