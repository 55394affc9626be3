#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"

#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/foundation/MainThread.h"

HelpAndOnboardingCoordinator::HelpAndOnboardingCoordinator(
    bool onboardingEnabled, const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<UserState>& userState, const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<ReaderCoordinator>& readerCoordinator, std::optional<std::string> supportUrl,
    const std::shared_ptr<BookContainerViewController>& bookContainer, std::string brand)
    : onboardingEnabled_(onboardingEnabled), bookViewModel_(bookViewModel), userState_(userState),
      userViewModel_(userViewModel), readerCoordinator_(readerCoordinator), supportUrl_(std::move(supportUrl)),
      bookContainer_(bookContainer), brand_(std::move(brand))
{
}

void HelpAndOnboardingCoordinator::showHelp()
{
  assertMainThread("HelpAndOnboardingCoordinator.showHelp");
  calls.push_back("showHelp");
}

void HelpAndOnboardingCoordinator::dismissOnboardingAndShowReaderOverview()
{
  assertMainThread("HelpAndOnboardingCoordinator.dismissOnboardingAndShowReaderOverview");
  if (const auto popup = std::exchange(currentPopup, nullptr))
    popup->close();
  if (const auto reader = readerCoordinator_.lock())
    reader->showReaderOverview();
}

void HelpAndOnboardingCoordinator::dismissOnboardingAndFocusMenu()
{
  assertMainThread("HelpAndOnboardingCoordinator.dismissOnboardingAndFocusMenu");
  if (const auto popup = std::exchange(currentPopup, nullptr))
    popup->close();
  if (const auto reader = readerCoordinator_.lock())
    reader->focusMenuButton();
}
