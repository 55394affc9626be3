#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>

class BasicButton;
class BasicTextField;
class BasicView;
class BookNavBarCoordinator;
class ReaderCoordinator;

// The content of the "Go to Page..." popup: a caption, the page-label field, Cancel
// and OK. OK and Return hand the text, as typed, to the navigation bar and close the
// popup; Cancel closes it and keeps the text for the next showing. Scene
// "GoToPageViewController" of the "Book" storyboard.
class GoToPageViewController : public NSViewController, public PopupsViewController {
public:
  explicit GoToPageViewController(const NSCoder& coder);
  ~GoToPageViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  void bindButtons();
  void onOK();
  void pageNumberChanged();

  std::weak_ptr<ReaderCoordinator> readerCoordinator;
  std::weak_ptr<BookNavBarCoordinator> bookNavBarCoordinator;

  std::shared_ptr<BasicTextField> gotoLabel() const { return gotoLabel_.get(); }
  std::shared_ptr<BasicTextField> pageNumber() const { return pageNumber_.get(); }
  std::shared_ptr<BasicButton> cancelButton() const { return cancelButton_.get(); }
  std::shared_ptr<BasicButton> okButton() const { return okButton_.get(); }
  std::shared_ptr<PopupsProtocol> popupDelegate() const { return popupDelegate_.lock(); }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> gotoLabel_;
  weak<BasicTextField> pageNumber_;
  weak<BasicButton> cancelButton_;
  weak<BasicButton> okButton_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  Cancellables subscriptions_;
};
