#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>

class BasicButton;
class BasicView;
class NSColor;
class NSImage;
class NSTextField;
class PopupWindows;

// A short notice on a card near the top trailing corner of the application's first
// window, in a popup without title bar; its round close button shows only while the
// mouse is over it. Scene "CornerMessageViewController" of the "Common" storyboard.
class CornerMessageViewController : public NSViewController {
public:
  explicit CornerMessageViewController(const NSCoder& coder);
  ~CornerMessageViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Closes a notice that is showing and opens this one; not shown without a window.
  void show(const std::string& title, const std::string& description);
  void bindEvents();
  // A 22-point circle in the fill colour with a soft shadow, the small x in the middle.
  static std::shared_ptr<NSImage> makeCloseImage(const std::shared_ptr<NSColor>& shadowColor,
                                                 const std::shared_ptr<NSColor>& fillColor);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSTextField> titleTextField() const { return titleTextField_.get(); }
  std::shared_ptr<NSTextField> descriptionTextField() const { return descriptionTextField_.get(); }
  std::shared_ptr<BasicButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<PopupWindows> currentPopup() const { return currentPopup_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<NSTextField> titleTextField_;
  weak<NSTextField> descriptionTextField_;
  weak<BasicButton> closeButton_;
  std::shared_ptr<PopupWindows> currentPopup_;
  Cancellables subscriptions_;
};
