#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class BookOptionsMenuCoordinator;
class BookViewModel;
class DownloadFailedViewController;
class DownloadProgressImageView;
class DragAndDropRelayView;
class FocusableBookProtocol;
class JQCollectionDataSourceItem;
class LibraryCoordinator;
class NSImage;
class NSLayoutConstraint;
class NSShadow;
class NSStoryboard;
class NSTextField;
class ResourceKindViewController;

// The library's card of one book, made under the identifier "BookCardViewItem": cover
// with its download indicator, title, edition, resource kinds and options button. A
// press on the cover opens, downloads or stops downloading the book; selected by the
// keyboard it shows its focus, puts the keyboard on its options button, reports the
// book as selected and asks its owner to scroll it into view.
class BookCardViewItem : public JQCollectionViewItem, public PopupsWillCloseProtocol {
public:
  static constexpr const char* identifier = "BookCardViewItem";
  using FocusMethod = std::function<void(const std::shared_ptr<BookViewModel>&)>;

  static constexpr CGFloat coverWidth = 220, coverHeight = 292, hoveredCoverWidth = 230, hoveredCoverHeight = 302;

  explicit BookCardViewItem(const NSCoder& coder = NSCoder{});
  ~BookCardViewItem() override;

  void loadView() override;

  // Binds the card to the record's book; the card copies what it needs from the
  // record, which the caller drops when this returns.
  virtual void configure(const JQCollectionDataSourceItem& item,
                         const std::shared_ptr<JQCollectionView>& collectionView,
                         const std::shared_ptr<FocusableBookProtocol>& parentVC,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const FocusMethod& focusMethod);
  virtual void showOptionsMenu();
  virtual void animateCoverHover(bool hovered);
  virtual void showCover(const std::optional<std::vector<std::uint8_t>>& imageData);

  // The collection view selected (true) or left (false) the card.
  void showFocus(bool focused) override;
  // Return and Space open the options menu, never the book.
  bool performAction() override;
  void prepareForReuse() override;
  void popupWillClose() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> bookView() const { return bookView_.get(); }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> coverContainerView() const { return coverContainerView_.get(); }
  std::shared_ptr<DragAndDropRelayView> coverImageView() const { return coverImageView_.get(); }
  std::shared_ptr<NSLayoutConstraint> coverImageViewWidthConstraint() const { return coverWidth_.get(); }
  std::shared_ptr<NSLayoutConstraint> coverImageViewHeightConstraint() const { return coverHeight_.get(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleLabelHeightConstraint() const { return titleHeight_.get(); }
  std::shared_ptr<BasicTextField> bookEditionLabel() const { return bookEditionLabel_.get(); }
  std::shared_ptr<DownloadProgressImageView> downloadedImage() const { return downloadedImage_.get(); }
  std::shared_ptr<BasicView> resourceKindView() const { return resourceKindView_.get(); }
  std::shared_ptr<NSLayoutConstraint> resourceKindWidthConstraint() const { return resourceKindWidth_.get(); }
  std::shared_ptr<NSLayoutConstraint> resourceKindHeightConstraint() const { return resourceKindHeight_.get(); }
  std::shared_ptr<BasicButton> menuButton() const { return menuButton_.get(); }
  std::shared_ptr<BasicView> coverBlurFilterView() const { return coverBlurFilterView_.get(); }

  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  const std::optional<std::string>& bookIndentifier() const { return bookIndentifier_; }
  const std::optional<IndexPath>& indexPath() const { return indexPath_; }
  const std::string& bookCardTooltip() const { return bookCardTooltip_; }
  const std::string& titleLabelToolTip() const { return titleLabelToolTip_; }
  const std::shared_ptr<NSShadow>& dropShadow() const { return dropShadow_; }
  const std::shared_ptr<NSImage>& defaultCover() const { return defaultCover_; }
  // Made on first use and kept.
  ResourceKindViewController& resourceKindViewController();
  DownloadFailedViewController& downloadFailedVC();

private:
  std::weak_ptr<BookCardViewItem> weakSelf();
  void setUpViews();
  void showDownloadTexts(bool onDevice);
  void loadCover(const std::shared_ptr<BookViewModel>& book);
  void bindControls();
  void coverPressed();
  void menuButtonFocusChanged(bool focused);
  void infoPanelShowingChanged(bool showing);
  void refreshMenuImage();
  void clearFocusBorder();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> bookView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> coverContainerView_;
  weak<DragAndDropRelayView> coverImageView_;
  weak<NSLayoutConstraint> coverWidth_;
  weak<NSLayoutConstraint> coverHeight_;
  weak<BasicTextField> titleLabel_;
  weak<NSLayoutConstraint> titleHeight_;
  weak<BasicTextField> bookEditionLabel_;
  weak<DownloadProgressImageView> downloadedImage_;
  weak<BasicView> bookAndDecorationsView_;
  weak<BasicView> resourceKindView_;
  weak<NSLayoutConstraint> resourceKindWidth_;
  weak<NSLayoutConstraint> resourceKindHeight_;
  weak<BasicButton> menuButton_;
  weak<BasicView> coverBlurFilterView_;

  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::shared_ptr<NSShadow> dropShadow_;
  std::optional<std::string> bookIndentifier_;
  std::string titleLabelToolTip_;
  std::string authorLabelToolTip_;
  std::string bookCardTooltip_;
  std::weak_ptr<JQCollectionView> jqcollectionView_;
  std::shared_ptr<NSImage> defaultCover_;
  Cancellables subscriptions_;
  std::optional<TaskHandle<>> imageFetchTask_;
  FocusMethod focusMethod_;
  std::optional<IndexPath> indexPath_;
  std::weak_ptr<FocusableBookProtocol> parentVC_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<ResourceKindViewController> resourceKindViewController_;
  std::shared_ptr<NSStoryboard> libraryStoryboard_;
  std::shared_ptr<DownloadFailedViewController> downloadFailedVC_;
};
