#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BasicView;
class HelpAndOnboardingCoordinator;
class ImageAndTextButton;
class NSLayoutConstraint;

// The reader's help: three picture buttons side by side, What's New, Reader Overview
// and Contact Support, each an image above its centred caption. The three are always
// of one height, the taller of 108 points and the tallest caption plus 87, so they grow
// together when a caption wraps. A press hands the request to the coordinator. Scene
// "HelpViewController" of the "OnBoarding" storyboard. Main thread.
class HelpViewController : public NSViewController {
public:
  static constexpr CGFloat buttonWidth = 160;
  static constexpr CGFloat buttonGap = 20;
  static constexpr CGFloat margin = 24;

  HelpViewController(std::optional<std::string> nibName, const Bundle* bundle);
  explicit HelpViewController(const NSCoder& coder);
  ~HelpViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  // Binds each button's presses to its request, dropping earlier bindings first.
  virtual void bindButtons();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<ImageAndTextButton> whatsNewButton() const { return whatsNewButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> whatsNewHeightConstraint() const { return whatsNewHeightConstraint_.get(); }
  std::shared_ptr<ImageAndTextButton> readerOverviewButton() const { return readerOverviewButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> readerOverviewHeightConstraint() const
  {
    return readerOverviewHeightConstraint_.get();
  }
  std::shared_ptr<ImageAndTextButton> contactSupportButton() const { return contactSupportButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> contactSupportHeightConstraint() const
  {
    return contactSupportHeightConstraint_.get();
  }

  // Set by the coordinator that made the screen; presses go to it.
  std::weak_ptr<HelpAndOnboardingCoordinator> helpAndOnboardingCoordinator;
  const CGFloat minButtonHeight = 108.0;
  const CGFloat textBorderHeight = 87.0;

private:
  std::shared_ptr<BasicView> theView_;
  weak<ImageAndTextButton> whatsNewButton_;
  weak<NSLayoutConstraint> whatsNewHeightConstraint_;
  weak<ImageAndTextButton> readerOverviewButton_;
  weak<NSLayoutConstraint> readerOverviewHeightConstraint_;
  weak<ImageAndTextButton> contactSupportButton_;
  weak<NSLayoutConstraint> contactSupportHeightConstraint_;
  Cancellables subscriptions_;
};
