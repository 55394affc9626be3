#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicButton;
class BasicView;
class NSAttributedString;
class NSImage;

// A menu row that opens a submenu: a title with an image (a chevron at the trailing
// end), spoken as a menu button; the whole row lights up while the pointer is over it,
// its title and chevron then in the highlighted-row text colour. A press runs the
// action at once.
class OneButtonViewController : public NSViewController {
public:
  explicit OneButtonViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindEvents();
  virtual void configure(const NSAttributedString& attributedTitle, const std::string& accessibilityLabel,
                         const std::shared_ptr<NSImage>& image, const std::string& toolTip,
                         std::function<void()> action);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> menuButton() const { return menuButton_.get(); }
  const std::function<void()>& actionMethod() const { return actionMethod_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> menuButton_;
  std::function<void()> actionMethod_;
  std::shared_ptr<const NSAttributedString> restingTitle_;
  Cancellables subscriptions_;
};
