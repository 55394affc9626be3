#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class AskwynCoordinator;
class BasicButton;
class BasicImageView;
class BasicTextField;
class BasicView;
class NSView;
class PopupWindows;
class TintedImageButton;

// The card that tells the reader, once per book, that the publisher disabled the study
// questions: a warning, "Askwyn Update", Close and More Info (the study-question tab of
// the reader preferences). A child popup at the reader window's top trailing corner,
// until closed. Scene "AskwynUnavilableToastViewController" of "Askwyn".
class AskwynUnavilableToastViewController : public NSViewController,
                                            public PopupsWillCloseProtocol,
                                            public PopupsViewController {
public:
  static constexpr CGFloat edgeInset = 22;
  static constexpr CGFloat topInset = 70;

  explicit AskwynUnavilableToastViewController(const NSCoder& coder);
  ~AskwynUnavilableToastViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindActions();
  virtual void close();
  virtual void show(const std::shared_ptr<NSView>& in, const std::shared_ptr<AskwynCoordinator>& coordinator);

  void popupWillClose() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>&) override {}

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> errorImageView() const { return errorImageView_.get(); }
  std::shared_ptr<BasicTextField> headerTextField() const { return headerTextField_.get(); }
  std::shared_ptr<TintedImageButton> closeButton() const { return closeButton_.get(); }
  std::shared_ptr<BasicTextField> descriptionTextField() const { return descriptionTextField_.get(); }
  std::shared_ptr<BasicButton> moreInfoButton() const { return moreInfoButton_.get(); }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }

private:
  std::weak_ptr<AskwynUnavilableToastViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicImageView> errorImageView_;
  weak<BasicTextField> headerTextField_;
  weak<TintedImageButton> closeButton_;
  weak<BasicTextField> descriptionTextField_;
  weak<BasicButton> moreInfoButton_;
  std::weak_ptr<AskwynCoordinator> askwynCoordinator_;
  std::shared_ptr<PopupWindows> currentPopup_;
  Cancellables subscriptions_;
};
