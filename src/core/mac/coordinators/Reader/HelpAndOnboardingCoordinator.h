#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>

class BookContainerViewController;
class BookViewModel;
class HelpViewController;
class NSStoryboard;
class PopupWindows;
class ReadAloudOnboardingViewController;
class ReaderCoordinator;
class SideloadingOnboardingViewController;
class UserState;
class UserViewModel;

// Help and the onboarding popups of one reader window. Once the book's first page has
// shown it counts the opening and, for the first side-loaded book of this device user,
// shows the one-time note about side-loaded books over the reader's overlay. It shows
// the help popup, What's New, the reader overview and the support page on request. At
// most one of its popups is open; each showing closes the one before. Every reference
// to the reader is weak. Main thread.
class HelpAndOnboardingCoordinator : public Coordinator,
                                     public PopupsWillCloseProtocol,
                                     public std::enable_shared_from_this<HelpAndOnboardingCoordinator> {
public:
  // Where support is when the reader has no address of its own, or an empty one.
  static constexpr const char* defaultSupportUrl = "https://support.libravo.com/hc/en-us";
  static constexpr const char* onboardingVersion = "10.4";
  static constexpr double whatsNewDelay = 0.5;

  HelpAndOnboardingCoordinator(bool onboardingEnabled, const std::shared_ptr<BookViewModel>& bookViewModel,
                               const std::shared_ptr<UserState>& userState,
                               const std::shared_ptr<UserViewModel>& userViewModel,
                               const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                               const std::optional<std::string>& supportUrl,
                               const std::shared_ptr<BookContainerViewController>& bookContainer, std::string brand);
  ~HelpAndOnboardingCoordinator() override;

  // Waits for the book's first page, then decides about onboarding once.
  void start() override;
  virtual void handleInitialPageLoaded();
  // Counts the opening and shows the side-loaded note when it is due.
  virtual void checkOnboarding();

  // The popups, each centred on the reader (the note and What's New) or in the
  // presenter's default place (help), announced, and modal: each returns once its
  // popup has closed.
  virtual void showSideloadedInformation();
  virtual void showWhatsNew();
  virtual void showHelp();

  // The help popup's three requests.
  virtual void openSupportPage();
  // Closes help; half a second later the reader darkens and What's New shows. The
  // delay holds the coordinator, so it also runs after the reader has let it go.
  virtual void showWhatsNewFromHelp();
  virtual void dismissOnboardingAndShowReaderOverview();
  // The onboarding screens' way out: the popup closes and the keyboard goes to the
  // reader's menu button.
  virtual void dismissOnboardingAndFocusMenu();

  // The note and What's New leave the reader's overlay behind however they close.
  void popupWillClose() override;

  // The popup's initial frame: centred on the main window, else on the first window,
  // at (0, 0) when there is none.
  static NSRect centredFrame(NSSize size);

  // The screens, each made once from its storyboard and kept.
  const std::shared_ptr<HelpViewController>& helpVC();
  const std::shared_ptr<SideloadingOnboardingViewController>& sideloadingOnBoardingVC();
  const std::shared_ptr<ReadAloudOnboardingViewController>& readAloudOnBoardingVC();

  bool onboardingEnabled() const { return onboardingEnabled_; }
  bool hasInitialPageLoaded() const { return hasInitialPageLoaded_; }
  const std::string& supportUrlString() const { return supportUrlString_; }
  const std::string& brand() const { return brand_; }

  // The popup shown last; it stays after closing until the next one replaces it.
  std::shared_ptr<PopupWindows> currentPopup;

private:
  void closeCurrentPopup();
  // Shows the popup as the current one; it is the last step of each showing.
  void present(const std::shared_ptr<PopupWindows>& popup);

  std::weak_ptr<BookContainerViewController> bookContainerVC_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  const bool onboardingEnabled_;
  bool hasInitialPageLoaded_ = false;
  std::string supportUrlString_;
  Cancellables subscriptions_;
  std::shared_ptr<NSStoryboard> onBoardingStoryboard_;
  std::shared_ptr<NSStoryboard> readAloudStoryboard_;
  const std::string brand_;
  std::shared_ptr<HelpViewController> helpVC_;
  std::shared_ptr<SideloadingOnboardingViewController> sideloadingOnBoardingVC_;
  std::shared_ptr<ReadAloudOnboardingViewController> readAloudOnBoardingVC_;
};
