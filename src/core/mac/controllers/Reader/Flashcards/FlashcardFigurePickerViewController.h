#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/FiguresInTOCItem.h"
#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <vector>

class BasicButton;
class BasicClipView;
class BasicScrollView;
class BasicView;
class BookViewModel;
class FigurePickerViewControllerDataSource;
class FlashcardCardViewModel;
class FlashcardFigurePickerProtocol;
class JQCollectionView;
class NSImageView;
class NSTextField;

// The figure picker of a card being edited: the book's figures as picture tiles under
// one heading per chapter, a tip, an error line, "Cancel" and "Add to Card". One tile
// can be chosen (a tile whose picture has not arrived cannot); "Add to Card" hands the
// chosen figure and its tile's picture to the card row that opened the picker and
// closes the popup. Made once per reader and configured anew for every showing, which
// starts with nothing chosen; it opens on the chapter before the one that follows the
// reading place. Main thread.
class FlashcardFigurePickerViewController : public NSViewController,
                                            public PopupsViewController,
                                            public AnalyticsLoggable {
public:
  static constexpr NSSize size{644, 477};

  explicit FlashcardFigurePickerViewController(const NSCoder& coder);
  ~FlashcardFigurePickerViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void configure(const std::shared_ptr<FlashcardFigurePickerProtocol>& delegate,
                         std::vector<FiguresInTOCItem> figures, const std::optional<JQBookLocation>& location,
                         const std::shared_ptr<FlashcardCardViewModel>& flashcardCardViewModel,
                         const std::shared_ptr<BookViewModel>& bookViewModel);
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;
  virtual void scrollTo(CGFloat y);
  virtual void select(const std::optional<IndexPath>& indexPath);
  virtual void setUpCollectionView();
  virtual void bindButtons();
  virtual void restoreFocus();
  virtual void focusCollectionAfterDelay();
  virtual void addToCard();
  virtual void cancel();

  // The group to open on: the walk over the chapters' start locations stops at the first
  // that compares unequal to the location; stopping at index 2 or later opens the group
  // before it. None without a location or groups, or when the walk stops at the first
  // or second group or never stops.
  static std::optional<long> startingGroup(const std::vector<FiguresInTOCItem>& figures,
                                           const std::optional<JQBookLocation>& location);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSImageView> tipImageView() const { return tipImageView_.get(); }
  std::shared_ptr<NSTextField> tipLabel() const { return tipLabel_.get(); }
  std::shared_ptr<NSTextField> errorLabel() const { return errorLabel_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> addButton() const { return addButton_.get(); }
  std::shared_ptr<BasicScrollView> collectionScrollView() const { return collectionScrollView_.get(); }
  std::shared_ptr<JQCollectionView> collectionView() const { return collectionView_.get(); }
  std::shared_ptr<PopupsProtocol> popupsDelegate() const { return popupsDelegate_.lock(); }
  const std::shared_ptr<FlashcardFigurePickerProtocol>& delegate() const { return delegate_; }
  const std::optional<JQBookLocation>& location() const { return location_; }
  const std::vector<FiguresInTOCItem>& figures() const { return figures_; }
  const std::shared_ptr<FlashcardCardViewModel>& flashcardCardViewModel() const { return flashcardCardViewModel_; }
  const std::optional<IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
  const std::optional<IndexPath>& focussedIndexPath() const { return focussedIndexPath_; }
  const std::shared_ptr<FigurePickerViewControllerDataSource>& dataSource() const
  {
    return figurePickerViewControllerDataSource_;
  }

private:
  std::shared_ptr<FlashcardFigurePickerViewController> strongSelf();
  void focusItem(const IndexPath& at);
  bool inFigures(const IndexPath& at) const;

  std::shared_ptr<BasicView> theView_;
  weak<NSImageView> tipImageView_;
  weak<NSTextField> tipLabel_;
  weak<NSTextField> errorLabel_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> addButton_;
  weak<BasicScrollView> collectionScrollView_;
  weak<BasicClipView> collectionClipView_;
  weak<JQCollectionView> collectionView_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<PopupsProtocol> popupsDelegate_;
  std::shared_ptr<FlashcardFigurePickerProtocol> delegate_;
  std::optional<JQBookLocation> location_;
  std::vector<FiguresInTOCItem> figures_;
  std::shared_ptr<FlashcardCardViewModel> flashcardCardViewModel_;
  std::optional<IndexPath> selectedIndexPath_;
  std::optional<IndexPath> focussedIndexPath_;
  std::shared_ptr<FigurePickerViewControllerDataSource> figurePickerViewControllerDataSource_;
  Cancellables subscriptions_;
};
