#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicButton;
class BasicTextField;
class BasicView;
class NSImage;
class NSImageView;

// The onboarding banner above a shelf page: icon, heading, details, an action button
// and a close button. An early form: a plain banner of a fixed height; its host acts on
// its events.
class OnBoardingViewController : public NSViewController {
public:
  static constexpr CGFloat standardHeight = 212;

  explicit OnBoardingViewController(const NSCoder& coder);
  ~OnBoardingViewController() override;

  void loadView() override;

  virtual void configure(const std::shared_ptr<NSImage>& icon, const std::string& heading, const std::string& details,
                         const std::string& buttonTitle, CGFloat borderSize, const std::string& buttonHelp);

  const PassthroughSubject<void>& closePressed() const { return closePressed_; }
  const PassthroughSubject<void>& buttonPressed() const { return buttonPressed_; }
  // True when one of the two buttons takes the keyboard focus, false when it loses it.
  const PassthroughSubject<bool>& focusChange() const { return focusChange_; }
  // The height the banner needs; a new subscriber hears the current one at once.
  const BehaviorSubject<CGFloat>& calculatedHeight() const { return calculatedHeight_; }

  std::shared_ptr<BasicTextField> headingLabel() const { return heading_.get(); }
  std::shared_ptr<BasicTextField> detailsLabel() const { return details_.get(); }
  std::shared_ptr<BasicButton> actionButton() const { return action_.get(); }
  std::shared_ptr<BasicButton> closeButton() const { return close_.get(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSImageView> icon_;
  weak<BasicTextField> heading_;
  weak<BasicTextField> details_;
  weak<BasicButton> action_;
  weak<BasicButton> close_;
  PassthroughSubject<void> closePressed_;
  PassthroughSubject<void> buttonPressed_;
  PassthroughSubject<bool> focusChange_;
  BehaviorSubject<CGFloat> calculatedHeight_{standardHeight};
  Cancellables subscriptions_;
};
