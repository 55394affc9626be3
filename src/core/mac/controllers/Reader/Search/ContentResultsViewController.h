#pragma once

#include "core/mac/controllers/Reader/Search/ResultOutlineViewController.h"
#include "core/shared/viewmodels/SearchResultRow.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BookViewModel;
class ContentMatchItemCellView;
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
class ContentResultsViewController : public ResultOutlineViewController {
public:
  explicit ContentResultsViewController(const NSCoder& coder);
  ~ContentResultsViewController() override;

  std::weak_ptr<BookViewModel> bookViewModel;
  std::weak_ptr<SearchCoordinator> searchCoordinator;

  virtual void showNullView();
  virtual void showResults(const std::optional<std::vector<SearchResultRow>>& rows);
  virtual void deselectCurrentItem();
  // What choosing a hit does (the hit row's action).
  virtual void chooseHit(const std::shared_ptr<SearchHitViewModelProtocol>& hit,
                         const std::shared_ptr<ContentMatchItemCellView>& row);

  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;

  using ResultOutlineViewController::outlineView;
  const std::vector<std::shared_ptr<ContentResultsDataItem>>& contentData() const { return contentData_; }
  const std::shared_ptr<SearchHitViewModelProtocol>& currentSelectedItem() const { return currentSelectedItem_; }

  // The height of a hit row's title button for a hit at an outline width.
  static CGFloat titleHeight(const std::string& text, CGFloat outlineWidth);

protected:
  void registerRows(BasicOutlineView& outline) override;

private:
  std::weak_ptr<ContentResultsViewController> weakSelf();
  std::shared_ptr<ContentMatchItemCellView> hitCellView(const std::shared_ptr<ContentResultsHitItem>& item,
                                                        BasicOutlineView& outline);
  bool isCurrent(const SearchHitViewModelProtocol& hit) const;

  std::vector<std::shared_ptr<ContentResultsDataItem>> contentData_;
  std::shared_ptr<SearchHitViewModelProtocol> currentSelectedItem_;
};
