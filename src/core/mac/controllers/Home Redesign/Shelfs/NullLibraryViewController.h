#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicImageView;
class BasicTextField;
class BasicView;
class BigButton;
class NSLayoutConstraint;
class NSMutableParagraphStyle;

// What an empty shelf shows in place of its grid: a graphic, a title, a description, on
// My Library a hint about the account, and a help button with, where the store is
// offered, a store button below it. It only publishes the presses of its two buttons.
class NullLibraryViewController : public NSViewController {
public:
  explicit NullLibraryViewController(const NSCoder& coder);
  ~NullLibraryViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Once, after the view has loaded; a second call rebuilds texts, buttons and
  // subscriptions.
  virtual void configure(bool myLibrary, bool shopNowEnabled);
  // Makes the window key and the top button its first responder; nothing outside a window.
  virtual void focusTopButton();
  virtual void bindButtons();

  const PassthroughSubject<void>& topPressed() const { return topPressed_; }
  const PassthroughSubject<void>& bottomPressed() const { return bottomPressed_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> nullImageView() const { return nullImageView_.get(); }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<BasicTextField> description1TextField() const { return description1TextField_.get(); }
  std::shared_ptr<BasicTextField> description2TextField() const { return description2TextField_.get(); }
  std::shared_ptr<BigButton> topButton() const { return topButton_.get(); }
  std::shared_ptr<BigButton> bottomButton() const { return bottomButton_.get(); }
  const std::string& topString() const { return topString_; }
  const std::string& bottomString() const { return bottomString_; }

private:
  void setText(BasicTextField& field, const std::string& text, CGFloat size);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicImageView> nullImageView_;
  weak<BasicTextField> headerTextField_;
  weak<BasicTextField> description1TextField_;
  weak<BasicTextField> description2TextField_;
  weak<BigButton> topButton_;
  weak<NSLayoutConstraint> topButtonWidthConstraint_;
  weak<NSLayoutConstraint> topButtonHeightConstraint_;
  weak<BigButton> bottomButton_;
  weak<NSLayoutConstraint> bottomButtonWidthConstraint_;
  weak<NSLayoutConstraint> bottomButtonHeightConstraint_;
  PassthroughSubject<void> topPressed_;
  PassthroughSubject<void> bottomPressed_;
  const std::shared_ptr<NSMutableParagraphStyle> centeredParagraphStyle_;
  Cancellables subscriptions_;
  std::string topString_;
  std::string bottomString_;
};
