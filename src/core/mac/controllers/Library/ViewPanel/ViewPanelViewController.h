#pragma once

#include "core/mac/controllers/Library/ViewPanel/BookDetailTabType.h"
#include "core/mac/controllers/Preferences/PreferencesTabProtocol.h"
#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AccessibilityClaimsViewController;
class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class ResourceKindViewController;
class BookDetailsViewController;
class BookViewModel;
class DownloadProgressImageView;
class FlippedClipped;
class ForwardingScrollView;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSStoryboard;
class NoAccessibilityClaimsViewController;
class PreferencesTabViewController;
class RotorHandlerProtocol;
class TintedImageButton;
struct LocationsClient;
template <class Client>
class Dependency;

// The book information panel of the library's own pages: the cover (which opens or
// downloads the book, with the download ring over it), title, edition, and the tabs
// "Details" and accessibility information in a scrolling document sized to the
// selected tab. Made once and reused for every book shown; closes through the library
// coordinator on its close button, its close area or Escape.
class ViewPanelViewController : public NSViewController, public RotorItemProtocol, public PreferencesTabProtocol {
public:
  static constexpr CGFloat maxImageWidth = 110;
  static constexpr CGFloat maxImageHeight = 146;
  static constexpr CGFloat coverCornerRadius = 8;
  static constexpr CGFloat hoverGrowth = 6;
  static constexpr double animationDuration = 0.2;
  static constexpr CGFloat headerHeightWithTabs = 230;
  static constexpr CGFloat headerHeightWithoutTabs = 187;
  static constexpr CGFloat tabBarHeight = 43;
  static constexpr CGFloat leadingIndent = 19;
  static constexpr CGFloat tabSpacing = 24;
  static constexpr CGFloat tabTop = 3;
  static constexpr double focusDelay = 1.0;

  explicit ViewPanelViewController(const NSCoder& coder);
  ~ViewPanelViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewDidDisappear() override;
  void viewWillLayout() override;

  NSStoryboard& preferencesStoryboard();
  NSStoryboard& viewPanelStoryboard();
  NSStoryboard& homeStoryboard();
  const std::shared_ptr<BookDetailsViewController>& bookDetailsViewController();
  const std::shared_ptr<AccessibilityClaimsViewController>& accessibilityClaimsViewController();
  const std::shared_ptr<NoAccessibilityClaimsViewController>& noAccessibilityClaimsViewController();
  const std::shared_ptr<ResourceKindViewController>& resourceKindViewController();

  virtual void configureCloseButton(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  // Keyboard focus on the cover now and again a second later; the panel is named and
  // the book announced a second later.
  virtual void focusBookCover();
  virtual void configureBook(const std::shared_ptr<BookViewModel>& book);
  virtual void showDetails(const std::shared_ptr<BookViewModel>& book, BookDetailTabType firstTab);
  // The cover picture; none, or data that is no picture, shows the default cover at the
  // size of the last cover shown.
  virtual void showCover(const std::optional<std::vector<std::uint8_t>>& imageData);
  virtual void bindControls();
  virtual void animateCoverHover(bool entered);
  virtual void setUpTabs(const std::vector<std::string>& titles,
                         const std::vector<std::shared_ptr<NSViewController>>& viewControllers, int selectedTab);
  virtual void updateDocumentHeight(int tabIndex);
  void handleButtonClick(int tabIndex) override;
  virtual void showTabContent(const std::shared_ptr<NSViewController>& viewController);
  virtual void deselectAllTabs();
  virtual void layoutTabs();
  virtual void collectRotorItems();
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }

  std::weak_ptr<RotorHandlerProtocol> rotorHandlerDelegate;

  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  int selectedTab() const { return selectedTab_; }
  CGFloat imageWidth() const { return imageWidth_; }
  CGFloat imageHeight() const { return imageHeight_; }
  bool isEBook() const { return isEBook_; }
  const std::vector<std::shared_ptr<PreferencesTabViewController>>& tabs() const { return tabs_; }
  const std::vector<std::shared_ptr<NSViewController>>& tabViewControllers() const { return tabViewControllers_; }
  std::shared_ptr<NSViewController> currentPresentedViewController() const { return currentPresentedViewController_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> outerBox() const { return outerBox_.get(); }
  std::shared_ptr<BasicView> outerBoxView() const { return outerBoxView_.get(); }
  std::shared_ptr<TintedImageButton> closeViewButton() const { return closeViewButton_.get(); }
  std::shared_ptr<BasicView> closeViewView() const { return closeViewView_.get(); }
  std::shared_ptr<BasicView> panelInfoView() const { return panelInfoView_.get(); }
  std::shared_ptr<ForwardingScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicView> docView() const { return docView_.get(); }
  std::shared_ptr<NSLayoutConstraint> docViewHeightConstraint() const { return docViewHeightConstraint_.get(); }
  std::shared_ptr<BasicView> bookCoverView() const { return bookCoverView_.get(); }
  std::shared_ptr<BasicButton> bookCoverButton() const { return bookCoverButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> bookCoverButtonWidthConstraint() const
  {
    return bookCoverButtonWidthConstraint_.get();
  }
  std::shared_ptr<NSLayoutConstraint> bookCoverButtonHeightConstraint() const
  {
    return bookCoverButtonHeightConstraint_.get();
  }
  std::shared_ptr<BasicView> coverBlurFilterView() const { return coverBlurFilterView_.get(); }
  std::shared_ptr<DownloadProgressImageView> downloadedImage() const { return downloadedImage_.get(); }
  std::shared_ptr<BasicView> resourceKindView() const { return resourceKindView_.get(); }
  std::shared_ptr<BasicTextField> bookTitle() const { return bookTitle_.get(); }
  std::shared_ptr<BasicTextField> bookEditionLabel() const { return bookEditionLabel_.get(); }
  std::shared_ptr<BasicBox> topDividerLine() const { return topDividerLine_.get(); }
  std::shared_ptr<BasicBox> tabContainerBox() const { return tabContainerBox_.get(); }
  std::shared_ptr<BasicView> tabContainerBoxView() const { return tabContainerBoxView_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewTopConstraint() const { return contentViewTopConstraint_.get(); }

private:
  std::weak_ptr<ViewPanelViewController> weakSelf();
  void closePanel();
  void coverAction();
  void cancelBookTasks();

  std::unique_ptr<Dependency<LocationsClient>> locations_;
  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> outerBox_;
  weak<BasicView> outerBoxView_;
  weak<TintedImageButton> closeViewButton_;
  weak<BasicView> closeViewView_;
  weak<BasicView> panelInfoView_;
  weak<ForwardingScrollView> scrollView_;
  weak<FlippedClipped> clipView_;
  weak<BasicView> docView_;
  weak<NSLayoutConstraint> docViewHeightConstraint_;
  weak<BasicView> bookCoverView_;
  weak<BasicButton> bookCoverButton_;
  weak<NSLayoutConstraint> bookCoverButtonWidthConstraint_;
  weak<NSLayoutConstraint> bookCoverButtonHeightConstraint_;
  weak<BasicView> coverBlurFilterView_;
  weak<DownloadProgressImageView> downloadedImage_;
  weak<BasicView> resourceKindView_;
  weak<NSLayoutConstraint> resourceKindWidthConstraint_;
  weak<NSLayoutConstraint> resourceKindHeightConstraint_;
  weak<BasicTextField> bookTitle_;
  // The scene's own: the title is as high as its lines, so the edition follows it.
  weak<NSLayoutConstraint> bookTitleHeightConstraint_;
  weak<BasicTextField> bookEditionLabel_;
  weak<BasicBox> topDividerLine_;
  weak<BasicBox> tabContainerBox_;
  weak<BasicView> tabContainerBoxView_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewTopConstraint_;

  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  Cancellables subscriptions_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  CGFloat imageWidth_ = maxImageWidth;
  CGFloat imageHeight_ = maxImageHeight;
  bool isEBook_ = false;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  std::vector<std::shared_ptr<PreferencesTabViewController>> tabs_;
  std::vector<std::shared_ptr<NSViewController>> tabViewControllers_;
  int selectedTab_ = 0;
  std::shared_ptr<NSStoryboard> preferencesStoryboard_;
  std::shared_ptr<NSStoryboard> viewPanelStoryboard_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<BookDetailsViewController> bookDetailsViewController_;
  std::shared_ptr<AccessibilityClaimsViewController> accessibilityClaimsViewController_;
  std::shared_ptr<NoAccessibilityClaimsViewController> noAccessibilityClaimsViewController_;
  std::shared_ptr<ResourceKindViewController> resourceKindViewController_;
  // The book's cover load and accessibility-address request, cancelled when another
  // book is shown so that a late answer never lands in its panel.
  std::optional<TaskHandle<>> coverTask_;
  std::optional<TaskHandle<>> accessibilityTask_;
};
