#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class BasicButton;
class BasicImageView;
class BasicTextField;
class NSView;
class Popovers;
class TintedImageButton;
enum class NSRectEdge : unsigned;

// What the two one-time popovers of the study questions share: a star, "POWER
// FEATURE", a description and a close button, shown transient at an anchor. Main
// thread only.
class AskwynPowerFeaturePopoverViewController : public NSViewController {
public:
  using NSViewController::NSViewController;

  void viewDidLoad() override;

  // Closes the popover shown; the presenter stays.
  virtual void hide();
  // Closes the popover at once and lets go of the presenter, whose popover holds this
  // controller as its content: the owner calls it as it goes.
  void dismiss();

  std::shared_ptr<BasicImageView> starImageView() const { return starImageView_.get(); }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<BasicTextField> descriptionTextField() const { return descriptionTextField_.get(); }
  const std::shared_ptr<Popovers>& currentPopup() const { return currentPopup_; }

protected:
  // The scene: the close button is the subclass's kind.
  void buildView(const std::shared_ptr<BasicButton>& closeButton, CGFloat extraHeight);
  virtual std::string descriptionText() const = 0;
  virtual void styleCloseButton() = 0;
  void present(const std::shared_ptr<NSView>& anchor, NSRectEdge edge);

  weak<BasicButton> closeView_;
  weak<BasicImageView> starImageView_;
  weak<BasicTextField> headerTextField_;
  weak<BasicTextField> descriptionTextField_;
  std::shared_ptr<Popovers> currentPopup_;
  Cancellables subscriptions_;
};

// The popover at the reader's study-question button that says practice questions are
// enabled for the book; once per book. Scene "AskwynAAPopoverViewController".
class AskwynAAPopoverViewController : public AskwynPowerFeaturePopoverViewController {
public:
  explicit AskwynAAPopoverViewController(const NSCoder& coder);

  void loadView() override;

  virtual void bindActions();
  virtual void show(const std::shared_ptr<NSView>& at);

  std::shared_ptr<TintedImageButton> closeButton() const { return closeButton_.get(); }

private:
  std::string descriptionText() const override;
  void styleCloseButton() override;

  weak<TintedImageButton> closeButton_;
};
