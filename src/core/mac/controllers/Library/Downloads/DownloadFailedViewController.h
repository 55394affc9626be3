#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BasicButton;
class BasicView;
class NSImageView;
class NSTextField;
class PopupWindows;

// The notice that a book's download failed: a card with a red error icon, the fixed
// text "Download failed. Please try again." and a close button, in a bare modal popup
// centred on the main window. A book card owns one and shows it for every error its
// book reports. A second showing replaces the first. Main thread only.
class DownloadFailedViewController : public NSViewController {
public:
  explicit DownloadFailedViewController(const NSCoder& coder);
  ~DownloadFailedViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void showPopup();
  virtual void bindCloseButton();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<NSImageView> image() const { return image_.get(); }
  std::shared_ptr<NSTextField> label() const { return label_.get(); }
  std::shared_ptr<BasicButton> closeButton() const { return closeButton_.get(); }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<NSImageView> image_;
  weak<NSTextField> label_;
  weak<BasicButton> closeButton_;
  std::shared_ptr<PopupWindows> currentPopup_;
  Cancellables subscriptions_;
};
