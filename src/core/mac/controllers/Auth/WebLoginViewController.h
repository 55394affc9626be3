#pragma once

#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <memory>
#include <string>

class AuthCoordinator;
class BasicButton;
class BasicView;
class NSAttributedString;
class NSFont;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;

// The sign-in screen while nobody is signed in: it follows the user model's sign-in
// status and shows the browser sign-in under way (and starts it), the account's library
// being retrieved, or the offline notice with its retry. While signing in it waits for
// the sign-in's end: with an account the library replaces the screen and it follows no
// more; without one (an alert, a failure) it follows the status again and so offers the
// browser sign-in anew. The back button also makes it follow again. Main thread.
class WebLoginViewController : public NSViewController {
public:
  explicit WebLoginViewController(const NSCoder& coder);
  ~WebLoginViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;

  std::weak_ptr<UserViewModel> userViewModel;
  std::weak_ptr<AuthCoordinator> authCoordinator;

  // Ends the status subscription and follows the status again from its current value.
  void observeLoginStatus();
  void setBrowserLoginState(bool hidden, UserViewModel::Status status);
  void setUnavailableHidden(bool hidden);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSTextField> unavailableHeaderTextField() const { return unavailableHeaderTextField_.get(); }
  std::shared_ptr<NSTextField> unavailableMessageTextField() const { return unavailableMessageTextField_.get(); }
  std::shared_ptr<BasicButton> retryButton() const { return retryButton_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<BasicButton> backButton() const { return backButton_.get(); }
  std::shared_ptr<NSTextField> useBrowserHeaderLabel() const { return useBrowserHeaderLabel_.get(); }
  std::shared_ptr<NSTextField> useBrowserDescriptionLabel() const { return useBrowserDescriptionLabel_.get(); }
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  // 30 x 30 points on the ground colour of the current drawing appearance: a white
  // circle with a faint shadow and the black curved arrow.
  static std::shared_ptr<NSImage> backButtonImage();

private:
  void handle(UserViewModel::Status status);
  // Waits for the running sign-in task to end; the screen follows no status meanwhile.
  void awaitSignInEnd();
  // Follows the status again unless an account signed in; nothing when the screen began
  // to follow again since `round`.
  void resumeAfterSignIn(std::uint64_t round);
  // The browser sign-in, in a task; while an alert waits, once it has gone. Following
  // the status anew (or waiting for a sign-in) drops the wait.
  void startBrowserSignIn();
  void setTexts(UserViewModel::Status status);
  // Drawn again for the screen's appearance.
  void refreshBackButtonImage();
  // Centred, in the bright text colour.
  NSAttributedString styled(const std::string& text, const std::shared_ptr<NSFont>& font) const;

  std::shared_ptr<BasicView> theView_;
  weak<NSTextField> unavailableHeaderTextField_;
  weak<NSTextField> unavailableMessageTextField_;
  weak<BasicButton> retryButton_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<BasicButton> backButton_;
  weak<NSTextField> useBrowserHeaderLabel_;
  weak<NSTextField> useBrowserDescriptionLabel_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  Cancellables subscriptions;
  Cancellables loginStatusSubscriptions;
  // Counts the starts of following and of waiting, so that a wait overtaken by one ends.
  std::uint64_t followRound_ = 0;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
};
