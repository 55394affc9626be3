#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicImageView;
class BasicTextField;
class BasicView;
class BigButton;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class TintedImageButton;

// The welcome card: a circled icon, a heading with a close button at its end, a line of
// details and one button. It only reports what happens on it and the height it needs at
// its width; its host decides what the buttons do and when it shows.
class OnBoardingViewController : public NSViewController {
public:
  static constexpr CGFloat initialHeight = 212;
  static constexpr CGFloat iconSide = 83;
  static constexpr CGFloat symbolSide = 35;
  // Above the heading, between heading and details, below the details.
  static constexpr CGFloat textTop = 32;
  static constexpr CGFloat textGap = 16;
  static constexpr CGFloat textBottom = 32;

  explicit OnBoardingViewController(const NSCoder& coder);
  ~OnBoardingViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  void viewDidAppear() override;

  // The border insets the card on all four sides; calling again replaces everything
  // and binds anew.
  virtual void configure(const std::shared_ptr<NSImage>& icon, const std::string& heading, const std::string& details,
                         const std::string& buttonTitle, CGFloat borderSize, const std::string& buttonHelp);
  virtual void updateCalculatedHeight();
  virtual void bindControls();

  // Once per click.
  const PassthroughSubject<void>& closePressed() const { return closePressed_; }
  const PassthroughSubject<void>& buttonPressed() const { return buttonPressed_; }
  // True when the close or the main button takes the keyboard focus, false when it
  // loses it.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  // The height the card needs; a new subscriber hears the current one at once.
  const BehaviorSubject<CGFloat>& calculatedHeight() const { return calculatedHeight_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<TintedImageButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<BasicImageView> homeIconView() const { return homeIconView_.get(); }
  std::shared_ptr<BigButton> faqButton() const { return faqButton_.get(); }
  std::shared_ptr<BasicTextField> welcomeLabel() const { return welcomeLabel_.get(); }
  std::shared_ptr<BasicTextField> detailsLabel() const { return detailsLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> leadingConstraint() const { return leadingConstraint_.get(); }
  const std::string& buttonTitle() const { return buttonTitle_; }
  CGFloat borderSize() const { return borderSize_; }

private:
  void showIcon();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<TintedImageButton> closeButton_;
  weak<NSLayoutConstraint> closeButtonWidthConstraint_;
  weak<NSLayoutConstraint> closeButtonHeightConstraint_;
  weak<BasicImageView> homeIconView_;
  weak<BigButton> faqButton_;
  weak<NSLayoutConstraint> faqButtonWidthConstraint_;
  weak<NSLayoutConstraint> faqButtonHeightConstraint_;
  weak<BasicTextField> welcomeLabel_;
  weak<BasicTextField> detailsLabel_;
  weak<NSLayoutConstraint> leadingConstraint_;
  weak<NSLayoutConstraint> trailingConstraint_;
  weak<NSLayoutConstraint> topConstraint_;
  weak<NSLayoutConstraint> bottomConstraint_;
  PassthroughSubject<void> closePressed_;
  PassthroughSubject<void> buttonPressed_;
  BehaviorSubject<CGFloat> calculatedHeight_{initialHeight};
  PassthroughSubject<bool> focusChange_;
  Cancellables subscriptions_;
  const std::shared_ptr<NSMutableParagraphStyle> naturalParagraphStyle_;
  std::string buttonTitle_;
  CGFloat borderSize_ = 0;
  // The widths of heading and details at the last measure.
  CGFloat measuredWelcomeWidth_ = -1;
  CGFloat measuredDetailsWidth_ = -1;
  std::shared_ptr<NSImage> icon_;
};
