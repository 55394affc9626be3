#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class BigButton;
class BookOptionsMenuCoordinator;
class BookViewModel;
class DownloadProgressImageView;
class LibraryCoordinator;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NoGrowWrappingTextField;
class ResourceKindViewController;
struct DownloadState;

// One large book card of the home page's recent activity: the cover (growing a little
// under the pointer) with its download ring, title, edition, resource kinds, one action
// button that follows the download state and the options button. Pressing the cover,
// the ring, its veil or the action button opens, downloads or stops downloading the
// book. It can be given another book at any time; a cover that arrives for the book
// before is never shown.
class RecentActivityBookCardViewController : public NSViewController, public PopupsWillCloseProtocol {
public:
  static constexpr CGFloat maxImageWidth = 110;
  static constexpr CGFloat maxImageHeight = 146;
  static constexpr double animationDuration = 0.2;
  static constexpr CGFloat hoverGrowth = 6;
  // Cover area, gap and the narrowest action button, with its margin.
  static constexpr CGFloat leastWidth = 12 + maxImageWidth + 12 + 16 + 181 + 12;

  explicit RecentActivityBookCardViewController(const NSCoder& coder);
  ~RecentActivityBookCardViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewDidLayout() override;
  void viewDidDisappear() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void bindControls();
  // No data, or data that is no picture, shows the default cover and keeps the sizes.
  virtual void setCoverImage(const std::optional<std::vector<std::uint8_t>>& data);
  virtual void updateContent();
  virtual void setHovering(bool hovering);
  // The options popup closes: the three dots lose the popup's tint.
  void popupWillClose() override;

  // True when the action, options or cover button takes the keyboard focus, false when
  // it loses it.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_; }
  CGFloat imageWidth() const { return imageWidth_; }
  CGFloat imageHeight() const { return imageHeight_; }
  // The action button's title as last set from the download state.
  const std::optional<std::string>& lastTitle() const { return lastTitle_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> bookCoverView() const { return bookCoverView_.get(); }
  std::shared_ptr<BasicButton> bookCoverButton() const { return bookCoverButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> bookCoverButtonWidthConstraint() const { return coverWidth_.get(); }
  std::shared_ptr<NSLayoutConstraint> bookCoverButtonHeightConstraint() const { return coverHeight_.get(); }
  std::shared_ptr<DownloadProgressImageView> downloadedImageView() const { return downloadedImageView_.get(); }
  std::shared_ptr<BasicView> coverBlurFilterView() const { return coverBlurFilterView_.get(); }
  std::shared_ptr<BasicButton> menuButton() const { return menuButton_.get(); }
  std::shared_ptr<NoGrowWrappingTextField> bookTitleLabel() const { return bookTitleLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> bookTitleLabelHeightConstraint() const { return titleHeight_.get(); }
  std::shared_ptr<BasicTextField> bookEditionLabel() const { return bookEditionLabel_.get(); }
  std::shared_ptr<BigButton> continueReadingButton() const { return continueReadingButton_.get(); }
  std::shared_ptr<BasicView> resourceKindView() const { return resourceKindView_.get(); }

  // The action button's text for a download state.
  static std::string actionTitle(const std::optional<DownloadState>& state);

private:
  std::weak_ptr<RecentActivityBookCardViewController> weakSelf();
  void fitTitleHeight();
  ResourceKindViewController& resourceKindViewController();
  void cardPressed();
  void showMenuImage();
  void loadCover();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> bookCoverView_;
  weak<BasicButton> bookCoverButton_;
  weak<NSLayoutConstraint> coverWidth_;
  weak<NSLayoutConstraint> coverHeight_;
  weak<DownloadProgressImageView> downloadedImageView_;
  weak<BasicView> resourceKindView_;
  weak<NSLayoutConstraint> resourceKindWidth_;
  weak<NSLayoutConstraint> resourceKindHeight_;
  weak<BasicButton> menuButton_;
  weak<NoGrowWrappingTextField> bookTitleLabel_;
  weak<NSLayoutConstraint> titleHeight_;
  weak<BasicTextField> bookEditionLabel_;
  weak<BigButton> continueReadingButton_;
  weak<NSLayoutConstraint> continueReadingWidth_;
  weak<NSLayoutConstraint> continueReadingHeight_;
  weak<BasicView> coverBlurFilterView_;
  PassthroughSubject<bool> focusChange_;
  std::shared_ptr<BookViewModel> bookViewModel_;
  Cancellables subscriptions_;
  CGFloat measuredTitleWidth_ = 0;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  CGFloat imageWidth_ = maxImageWidth;
  CGFloat imageHeight_ = maxImageHeight;
  std::optional<TaskHandle<void>> imageFetchTask_;
  std::optional<std::string> bookIndentifier_;
  std::optional<std::string> lastTitle_;
  std::vector<std::uint8_t> shownCoverData_;
  std::shared_ptr<NSImage> shownCover_;
  NSSize shownCoverSize_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<ResourceKindViewController> resourceKindViewController_;
};
