#pragma once

#include "core/mac/controllers/Reader/Book/ShowPanelViewController.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicOutlineView;
class BasicTextField;
class BasicView;
class BookViewModel;
class DimmableButton;
class NSBox;
class NSClipView;
class NSFont;
class NSTableRowView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSScrollView;
class NSTextField;
class TOCCoordinator;
class TOCItemCellView;
class TOCMenuCoordinator;
class TableOfContentsItemViewModel;
class TintedImageButton;

// The reader's index panel: the book's header (cover, title, author,
// book-options button), Expand and Collapse, and the outline of the book's
// entries with the reader's entry in bold. It never talks to the viewer: a
// press that should move the reader calls the go-to-page callback its
// coordinator supplied.
class TOCViewController : public ShowPanelViewController,
                          public NSOutlineViewDataSource,
                          public NSOutlineViewDelegate,
                          public AnalyticsLoggable {
public:
  using GoToPageMethod = std::function<void(const JQBookLocation&)>;
  using Attributes = NSAttributedString::Attributes;

  // One shown entry. The top four levels keep their nesting; every deeper entry
  // is a leaf of level 5 under its level-4 ancestor.
  class TOCViewModel : public NSObject {
  public:
    TOCViewModel(std::string title, std::optional<JQBookLocation> location,
                 std::vector<std::shared_ptr<TOCViewModel>> children, std::string pageLabel, int level)
        : title(std::move(title)), location(std::move(location)), children(std::move(children)),
          pageLabel(std::move(pageLabel)), level(level)
    {
    }
    const std::string title;
    const std::optional<JQBookLocation> location;
    const std::vector<std::shared_ptr<TOCViewModel>> children;
    const std::string pageLabel;
    const int level;
  };
  using Entry = std::shared_ptr<TOCViewModel>;

  explicit TOCViewController(const NSCoder& coder);
  ~TOCViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayout() override;

  // The one configuration, made once by the coordinator after the view is
  // loaded.
  virtual void populate(const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<TOCCoordinator>& tocCoordinator, GoToPageMethod goToPageMethod);
  // Keeps the reader's location and, once there are entries, moves the mark to
  // it; with `expand` the entries down to it are opened.
  virtual void sync(const std::optional<JQBookLocation>& location, bool expand);
  // The split view tells the panel whether it is now open.
  void panelShown(bool visible) override;

  // Outline data source and delegate.
  long outlineViewNumberOfChildrenOfItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  NSOutlineItem outlineViewChild(NSOutlineView& outlineView, long index, const NSOutlineItem& ofItem) override;
  bool outlineViewIsItemExpandable(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  std::shared_ptr<NSView> outlineView(NSOutlineView& outlineView, NSTableColumn* viewFor,
                                      const NSOutlineItem& item) override;
  std::optional<CGFloat> outlineViewHeightOfRowByItem(NSOutlineView& outlineView, const NSOutlineItem& item) override;
  // A row named by its entry's title, which a screen reader says for the row itself.
  std::shared_ptr<NSTableRowView> outlineViewRowViewForItem(NSOutlineView& outlineView,
                                                            const NSOutlineItem& item) override;
  void outlineViewItemDidExpand(const Notification& notification) override;
  void outlineViewItemDidCollapse(const Notification& notification) override;

  struct ExpandCollapseState {
    bool hasExpandable = false;
    bool canExpand = false;
    bool canCollapse = false;
  };
  virtual void layoutHeaderTitle();
  virtual void populateHeader(const std::shared_ptr<BookViewModel>& bookViewModel);
  virtual void bindBook(const std::shared_ptr<BookViewModel>& bookViewModel);
  virtual ExpandCollapseState expandCollapseState() const;
  virtual void updateExpandCollapseButtons();
  virtual void bindInputs();
  virtual Entry findEntry(const JQBookLocation& location, const std::vector<Entry>& entries, bool expand);
  virtual void markCurrentPage(bool expand);
  virtual void appendDescendants(TableOfContentsItemViewModel& item, std::vector<Entry>& to, int level);
  virtual void buildTOC(TableOfContentsItemViewModel& root);
  virtual CGFloat cellHeight(NSOutlineView& outlineView, const NSOutlineItem& item, CGFloat indent) const;
  // Whether the title at 18 points needs more than four lines at the width.
  static bool titleExceedsFourLines(const std::string& title, CGFloat width);

  // Outlets.
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSView> headerView() const { return headerView_.get(); }
  std::shared_ptr<BasicButton> bookCover() const { return bookCover_.get(); }
  std::shared_ptr<BasicTextField> bookTitle() const { return bookTitle_.get(); }
  std::shared_ptr<NSLayoutConstraint> bookTitleHeightConstraint() const { return bookTitleHeightConstraint_.get(); }
  std::shared_ptr<NSTextField> bookAuthor() const { return bookAuthor_.get(); }
  std::shared_ptr<TintedImageButton> popupMenuButton() const { return popupMenuButton_.get(); }
  std::shared_ptr<NSBox> lineBelowCover() const { return lineBelowCover_.get(); }
  std::shared_ptr<NSLayoutConstraint> lineBelowCoverTopToCoverConstraint() const
  {
    return lineBelowCoverTopToCoverConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> lineBelowCoverTopConstraint() const { return lineBelowCoverTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> lineBelowCoverBottomConstraint() const
  {
    return lineBelowCoverBottomConstraint_.get();
  }
  std::shared_ptr<DimmableButton> expandButton() const { return expandButton_.get(); }
  std::shared_ptr<NSBox> lineBetweenButtons() const { return lineBetweenButtons_.get(); }
  std::shared_ptr<DimmableButton> collapseButton() const { return collapseButton_.get(); }
  std::shared_ptr<NSTextField> noTOCLabel() const { return noTOCLabel_.get(); }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSClipView> clipView() const { return clipView_.get(); }
  std::shared_ptr<BasicOutlineView> outlineView() const { return outlineView_.get(); }

  const std::vector<Entry>& topTOCData() const { return topTOCData_; }
  const Attributes& titleAttributes() const { return titleAttributes_; }
  const Attributes& titleAttributesBold() const { return titleAttributesBold_; }
  const Attributes& pageLabelAttributes() const { return pageLabelAttributes_; }
  const Attributes& pageLabelAttributesBold() const { return pageLabelAttributesBold_; }
  const GoToPageMethod& goToPageMethod() const { return goToPageMethod_; }
  const std::shared_ptr<TOCMenuCoordinator>& tocMenuCoordinator() const { return tocMenuCoordinator_; }
  std::shared_ptr<TableOfContentsItemViewModel> tocItemViewModel() const { return tocItemViewModel_.lock(); }
  const std::optional<JQBookLocation>& titleLocation() const { return titleLocation_; }
  const std::string& titleForLayout() const { return titleForLayout_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  const Entry& markedCurrentPage() const { return markedCurrentPage_; }
  const std::optional<JQBookLocation>& maybeLocation() const { return maybeLocation_; }

  // Indentation of a row of the level.
  static CGFloat indentation(int level);

private:
  void scrollEntryVisible(const Entry& entry, NSOutlineView& outlineView);
  // Configures the entry's row again when its view is made.
  void refreshRow(const Entry& entry);
  void configureCell(TOCItemCellView& cell, const Entry& entry, NSOutlineView& outlineView);
  // Tab past the list's last item.
  void leaveListForward();
  bool isDrawnAsCurrent(const Entry& entry) const;
  Entry makeEntry(TableOfContentsItemViewModel& item, int level);
  std::weak_ptr<TOCViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<NSView> headerView_;
  weak<BasicButton> bookCover_;
  weak<BasicTextField> bookTitle_;
  weak<NSLayoutConstraint> bookTitleHeightConstraint_;
  weak<NSTextField> bookAuthor_;
  weak<TintedImageButton> popupMenuButton_;
  weak<NSBox> lineBelowCover_;
  weak<NSLayoutConstraint> lineBelowCoverTopToCoverConstraint_;
  weak<NSLayoutConstraint> lineBelowCoverTopConstraint_;
  weak<NSLayoutConstraint> lineBelowCoverBottomConstraint_;
  weak<DimmableButton> expandButton_;
  weak<NSBox> lineBetweenButtons_;
  weak<DimmableButton> collapseButton_;
  weak<NSTextField> noTOCLabel_;
  weak<NSScrollView> scrollView_;
  weak<NSClipView> clipView_;
  weak<BasicOutlineView> outlineView_;

  DisposeBag disposeBag_;
  std::vector<Entry> topTOCData_;
  Attributes titleAttributes_;
  Attributes titleAttributesBold_;
  Attributes pageLabelAttributes_;
  Attributes pageLabelAttributesBold_;
  GoToPageMethod goToPageMethod_;
  const std::shared_ptr<NSMutableParagraphStyle> paragraphRightAlignStyle_;
  std::shared_ptr<TOCMenuCoordinator> tocMenuCoordinator_;
  std::weak_ptr<TableOfContentsItemViewModel> tocItemViewModel_;
  std::optional<JQBookLocation> titleLocation_;
  std::string titleForLayout_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  Entry markedCurrentPage_;
  std::optional<JQBookLocation> maybeLocation_;
  Cancellables subscriptions_;
  // The title and panel width the header was last laid out for: a layout pass
  // that changed neither needs no relayout.
  std::optional<std::pair<std::string, CGFloat>> headerLaidOutFor_;
};
