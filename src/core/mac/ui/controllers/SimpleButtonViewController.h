#pragma once

#include "core/mac/ui/controllers/TakeFocusProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicView;
class BorderedBasicButton;

// A bordered text button standing alone in a menu, its text between an empty line
// above and below. A press runs the action on the next turn of the main queue; the row
// itself never takes keyboard focus.
class SimpleButtonViewController : public NSViewController, public TakeFocusProtocol {
public:
  explicit SimpleButtonViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::string& title, std::function<void()> action);
  virtual void bindEvents();
  // Makes the button's window key and the button its first responder, then selects
  // the key view after the row. Nothing without a window.
  void focusButton() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BorderedBasicButton> actionButton() const { return actionButton_.get(); }
  const std::function<void()>& actionMethod() const { return actionMethod_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BorderedBasicButton> actionButton_;
  std::function<void()> actionMethod_;
  Cancellables subscriptions_;
};
