#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicButton;
class NSAttributedString;
class NSColor;
class NSTextField;

// The heading row of a popup menu's sub-list: a back button with a left chevron,
// which returns to the previous level, and the heading. Scene
// "PopupHeaderViewController" of the "Common" storyboard.
class PopupHeaderViewController : public NSViewController {
public:
  explicit PopupHeaderViewController(const NSCoder& coder);
  ~PopupHeaderViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Sets texts, chevron and back action; a second call replaces them all.
  void configure(const NSAttributedString& headerTitle, const std::string& headerToolTip,
                 const NSAttributedString& backTitle, const std::string& backToolTip,
                 const std::shared_ptr<NSColor>& chevronColor, std::function<void()> action);
  // One second from now the back button takes the keyboard, when the header is still
  // in a window then.
  void dispatchAfterDelay();
  // Each press runs the back action on the next turn of the main queue.
  void bindBackButton();

  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicButton> headerLeadingButton() const { return headerLeadingButton_.get(); }

private:
  void fitHeaderLabel();

  weak<NSTextField> headerLabel_;
  weak<BasicButton> headerLeadingButton_;
  std::function<void()> ascendMethod_;
  Cancellables subscriptions_;
};
