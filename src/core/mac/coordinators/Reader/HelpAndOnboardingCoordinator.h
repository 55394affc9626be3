#pragma once

#include "core/mac/coordinators/Coordinator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookContainerViewController;
class BookViewModel;
class PopupWindows;
class ReaderCoordinator;
class UserState;
class UserViewModel;

// Help and the onboarding popups of one reader. An early form: starting it shows
// nothing until onboarding is built.
class HelpAndOnboardingCoordinator : public Coordinator {
public:
  HelpAndOnboardingCoordinator(bool onboardingEnabled, const std::shared_ptr<BookViewModel>& bookViewModel,
                               const std::shared_ptr<UserState>& userState,
                               const std::shared_ptr<UserViewModel>& userViewModel,
                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                               std::optional<std::string> supportUrl,
                               const std::shared_ptr<BookContainerViewController>& bookContainer, std::string brand);

  const std::optional<std::string>& supportUrl() const { return supportUrl_; }

  // Opens the reader's help popup. Until help is built, each request is noted in `calls`.
  virtual void showHelp();
  // Closes the onboarding popup it shows, if any, and gives the keyboard focus to the
  // reader's menu button; without the reader only the popup closes.
  virtual void dismissOnboardingAndFocusMenu();
  // Closes the onboarding popup it shows, if any, and has the reader show its overview.
  virtual void dismissOnboardingAndShowReaderOverview();

  std::vector<std::string> calls;

  // The onboarding popup now shown.
  std::shared_ptr<PopupWindows> currentPopup;

private:
  bool onboardingEnabled_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::optional<std::string> supportUrl_;
  std::weak_ptr<BookContainerViewController> bookContainer_;
  std::string brand_;
};
