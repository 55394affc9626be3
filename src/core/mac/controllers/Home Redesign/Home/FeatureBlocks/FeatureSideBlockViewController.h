#pragma once

#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/dependencies/Dependency.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <array>
#include <memory>
#include <string>

class BackgroundImageView;
class BasicImageView;
class BasicTextField;
class BasicView;
class BigButton;
class BlockViewController;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;

// The home page's closing section while the study-question feature is on: the three
// reader-help tiles under "Read & Study" beside a promotion panel of the feature, which
// opens the feature's product page from a press anywhere on it but its logo.
class FeatureSideBlockViewController : public NSViewController, public AccessibiltyFrameProtocol {
public:
  explicit FeatureSideBlockViewController(const NSCoder& coder);
  ~FeatureSideBlockViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  // Every call replaces the bindings of the one before; the coordinator is held weakly.
  virtual void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void bindViews();
  // The Learn More button's accessibility frame covers the whole panel.
  void updateAccessibilityFrames() override;

  // Focus gained (true) or lost in the first tile or the section's root view.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  std::shared_ptr<BasicView> sideBlockView() const { return sideBlockView_.get(); }
  std::shared_ptr<BackgroundImageView> sideBlockInnerView() const { return sideBlockInnerView_.get(); }
  std::shared_ptr<BackgroundImageView> sideBlockOverlayView() const { return sideBlockOverlayView_.get(); }
  std::shared_ptr<BasicImageView> logoImageView() const { return logoImageView_.get(); }
  std::shared_ptr<BasicTextField> sideHeaderLabel() const { return sideHeaderLabel_.get(); }
  std::shared_ptr<BasicTextField> sideDescriptionLabel() const { return sideDescriptionLabel_.get(); }
  std::shared_ptr<BigButton> sideButton() const { return sideButton_.get(); }
  const std::string& buttonLabel() const { return buttonLabel_; }
  // The tiles, first to third.
  BlockViewController& blockVC(std::size_t index);

private:
  std::weak_ptr<FeatureSideBlockViewController> weakSelf();
  NSStoryboard& homeStoryboard();

  DEPENDENCY(LocationsClient, locations_);
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  std::array<weak<BasicView>, 3> blockViews_;
  weak<BasicView> sideBlockView_;
  weak<BackgroundImageView> sideBlockInnerView_;
  weak<BackgroundImageView> sideBlockOverlayView_;
  weak<BasicImageView> logoImageView_;
  weak<BasicTextField> sideHeaderLabel_;
  weak<BasicTextField> sideDescriptionLabel_;
  weak<BigButton> sideButton_;
  weak<NSLayoutConstraint> sideButtonWidthConstraint_;
  weak<NSLayoutConstraint> sideButtonHeightConstraint_;
  PassthroughSubject<bool> focusChange_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  Cancellables subscriptions_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::string buttonLabel_;
  std::array<std::shared_ptr<BlockViewController>, 3> blockVCs_;
};
