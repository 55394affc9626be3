#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class BasicButton;
class BasicView;
class HelpAndOnboardingCoordinator;
class LottieAnimationView;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSTextField;
class NSView;
class ScrollWheelView;
class SlantedGradientView;
enum class LottieLoopMode;

// The reader onboarding carousel: four pages (search, workbook, notes in the margin, a
// wrap-up), each with its animation, page dots, Next, and on the last page Learn more
// and Get started. Leaving hands back to the help and onboarding coordinator, which
// closes the popup that shows the carousel. Page 0 is the welcome state. Scene
// "ReaderOnboardingViewController" of the "OnBoarding" storyboard.
class ReaderOnboardingViewController : public NSViewController {
public:
  static constexpr double restoreRolesDelay = 0.5;
  static constexpr double labelFadeDuration = 0.6;

  explicit ReaderOnboardingViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  virtual void restoreAccessibilityRoles();
  virtual void updateButtons(bool lastPage);
  virtual void showPage(int page);
  virtual void showSearchPage();
  virtual void showWorkbookPage();
  virtual void showNotesPage();
  virtual void showWrapUpPage();
  virtual void bindControls();
  virtual void loadAnimation(const std::string& name, NSView& container, LottieLoopMode loopMode);
  virtual void loadWrapUpAnimation(const std::string& name, NSView& container, LottieLoopMode loopMode);
  virtual bool showNextPageOnScroll();
  virtual bool showPreviousPageOnScroll();

  std::shared_ptr<ScrollWheelView> theView() const { return theView_; }
  weak<BasicView> innerView;
  weak<SlantedGradientView> topBackgroundView;
  weak<NSView> animationContainerView;
  weak<NSLayoutConstraint> animationContainerWidthConstraint;
  weak<NSTextField> searchLabel, notesLabel, gutterLabel, titleLabel, descriptionLabel;
  weak<BasicButton> closeButton;
  weak<NSLayoutConstraint> descriptionLabelTopConstraint;
  weak<BasicButton> dot1Button, dot2Button, dot3Button, dot4Button, nextButton, learnMoreButton, getStartedButton;

  std::weak_ptr<PopupsProtocol> popupDelegate;
  std::weak_ptr<HelpAndOnboardingCoordinator> helpAndOnboardingCoordinator;
  std::shared_ptr<NSMutableParagraphStyle> centerParagraphStyle;
  std::shared_ptr<NSMutableParagraphStyle> wrappingParagraphStyle;
  std::string freshString = "Libravo has a fresh new look!";
  std::string welcomeString = "Welcome to Libravo!";
  int currentButtonNumber = 0;
  std::shared_ptr<NSImage> selectedButtonImage;
  std::shared_ptr<NSImage> unSelectedButtonImage;
  bool showAnimations = true;
  std::shared_ptr<LottieAnimationView> backgroundAnimation;

private:
  void showPageTexts(const std::string& title, const std::string* description, double width);
  std::shared_ptr<BasicButton> dot(int page) const;

  std::shared_ptr<ScrollWheelView> theView_;
  Cancellables subscriptions_;
};
