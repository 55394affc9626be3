#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <memory>

class BasicBox;
class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSImage;
class NSLayoutConstraint;
class NSSlider;
class NSTextField;
class PopupsProtocol;
class PreferencesCoordinator;
class ReaderViewModel;
class ViewerBookViewController;

// The Display tab of a book whose viewer has no content controls (fixed-layout books and
// PDFs): fit to width or height, zoom, text size, scrolling or paginated, single or
// double page, and a note that page colours do not apply. It shows the groups the
// viewer can use and sizes itself to them; every change goes through the preferences
// coordinator or the reader view model. Scene "ReaderOptionsViewController" of the
// "Preferences" storyboard. Main thread.
class ReaderOptionsViewController : public NSViewController, public PopupsViewController {
public:
  static constexpr double reopenDelay = 0.5;
  static constexpr CGFloat panelWidth = 360;

  explicit ReaderOptionsViewController(const NSCoder& coder);
  ~ReaderOptionsViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  void populate(const std::shared_ptr<ViewerBookViewController>& viewer,
                const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                const std::shared_ptr<ReaderViewModel>& readerViewModel);
  void updateForContentKind();
  void bindControls();
  void updateControlStates();
  void updateFitAccessibilityLabels();
  void setSinglePage(bool singlePage);
  void layoutByCapabilities();
  void layoutForPDF();
  void pageZoomSliderAction(const std::any& sender);
  void fontSizeSliderAction(const std::any& sender);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> pageViewBox() const { return pageViewBox_.get(); }
  std::shared_ptr<NSLayoutConstraint> pageViewBoxHeightConstraint() const { return pageViewBoxHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> zoomLabel() const { return zoomLabel_.get(); }
  std::shared_ptr<BasicButton> fitWidthButton() const { return fitWidthButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> fitHeightTopConstraint() const { return fitHeightTopConstraint_.get(); }
  std::shared_ptr<BasicButton> fitHeightButton() const { return fitHeightButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> pageZoomTopConstraint() const { return pageZoomTopConstraint_.get(); }
  std::shared_ptr<BasicButton> zoomButton() const { return zoomButton_.get(); }
  std::shared_ptr<NSSlider> pageZoomSlider() const { return pageZoomSlider_.get(); }
  std::shared_ptr<NSTextField> minLabel() const { return minLabel_.get(); }
  std::shared_ptr<NSTextField> maxLabel() const { return maxLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> textSizeTopConstraint() const { return textSizeTopConstraint_.get(); }
  std::shared_ptr<NSTextField> textSizeLabel() const { return textSizeLabel_.get(); }
  std::shared_ptr<BasicButton> fontSizeSmallerButton() const { return fontSizeSmallerButton_.get(); }
  std::shared_ptr<BasicButton> fontSizeLargerButton() const { return fontSizeLargerButton_.get(); }
  std::shared_ptr<NSSlider> fontSizeSlider() const { return fontSizeSlider_.get(); }
  std::shared_ptr<BasicView> textSizeView() const { return textSizeView_.get(); }
  std::shared_ptr<BasicBox> readerViewDividerLine() const { return readerViewDividerLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> readerViewDividerLineTopConstraint() const
  {
    return readerViewDividerLineTopConstraint_.get();
  }
  std::shared_ptr<BasicTextField> readerViewLabel() const { return readerViewLabel_.get(); }
  std::shared_ptr<BasicButton> scrollingButton() const { return scrollingButton_.get(); }
  std::shared_ptr<BasicButton> paginatedButton() const { return paginatedButton_.get(); }
  std::shared_ptr<BasicBox> paginatedDividerLine() const { return paginatedDividerLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> paginatedDividerLineTopConstraint() const
  {
    return paginatedDividerLineTopConstraint_.get();
  }
  std::shared_ptr<BasicButton> singlePageImageButton() const { return singlePageImageButton_.get(); }
  std::shared_ptr<BasicButton> singlePageButton() const { return singlePageButton_.get(); }
  std::shared_ptr<BasicButton> doublePageImageButton() const { return doublePageImageButton_.get(); }
  std::shared_ptr<BasicButton> doublePageButton() const { return doublePageButton_.get(); }
  std::shared_ptr<BasicView> notAvailableView() const { return notAvailableView_.get(); }
  std::shared_ptr<BasicImageView> notAvailableImageView() const { return notAvailableImageView_.get(); }
  std::shared_ptr<BasicTextField> notAvailableTextField() const { return notAvailableTextField_.get(); }
  const std::shared_ptr<PopupsProtocol>& delegate() const { return delegate_; }
  const std::shared_ptr<NSImage>& checkmarkImage() const { return checkmarkImage_; }

private:
  std::weak_ptr<ReaderOptionsViewController> weakSelf();
  void stepTextSize(int direction);
  // Shows or hides every control of the reader-view group but the divider above it.
  void showReaderViewGroup(bool withScrolling);
  void setPageButton(const std::shared_ptr<BasicButton>& button, bool on, bool enabled);

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> pageViewBox_;
  weak<NSLayoutConstraint> pageViewBoxHeightConstraint_;
  weak<BasicTextField> zoomLabel_;
  weak<BasicButton> fitWidthButton_;
  weak<NSLayoutConstraint> fitHeightTopConstraint_;
  weak<BasicButton> fitHeightButton_;
  weak<NSLayoutConstraint> pageZoomTopConstraint_;
  weak<BasicButton> zoomButton_;
  weak<NSSlider> pageZoomSlider_;
  weak<NSTextField> minLabel_;
  weak<NSTextField> maxLabel_;
  weak<NSLayoutConstraint> textSizeTopConstraint_;
  weak<NSTextField> textSizeLabel_;
  weak<BasicButton> fontSizeSmallerButton_;
  weak<BasicButton> fontSizeLargerButton_;
  weak<NSSlider> fontSizeSlider_;
  weak<BasicView> textSizeView_;
  weak<BasicBox> readerViewDividerLine_;
  weak<NSLayoutConstraint> readerViewDividerLineTopConstraint_;
  weak<BasicTextField> readerViewLabel_;
  weak<BasicButton> scrollingButton_;
  weak<BasicButton> paginatedButton_;
  weak<BasicBox> paginatedDividerLine_;
  weak<NSLayoutConstraint> paginatedDividerLineTopConstraint_;
  weak<BasicButton> singlePageImageButton_;
  weak<BasicButton> singlePageButton_;
  weak<BasicButton> doublePageImageButton_;
  weak<BasicButton> doublePageButton_;
  weak<BasicView> notAvailableView_;
  weak<BasicImageView> notAvailableImageView_;
  weak<BasicTextField> notAvailableTextField_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<ViewerBookViewController> lexivaneBookVC_;
  std::weak_ptr<PreferencesCoordinator> preferencesCoordinator_;
  std::shared_ptr<PopupsProtocol> delegate_;
  Cancellables subscriptions_;
  const std::shared_ptr<NSImage> checkmarkImage_;
  double textSizeStep_ = 0;
};
