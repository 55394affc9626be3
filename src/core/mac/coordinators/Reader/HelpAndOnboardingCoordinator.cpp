#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/SideloadingOnboardingViewController.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/HelpViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudOnboardingViewController.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/books/Book.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <algorithm>
#include <cstdio>

HelpAndOnboardingCoordinator::HelpAndOnboardingCoordinator(
    bool onboardingEnabled, const std::shared_ptr<BookViewModel>& bookViewModel,
    const std::shared_ptr<UserState>& userState, const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<ReaderCoordinator>& readerCoordinator, const std::optional<std::string>& supportUrl,
    const std::shared_ptr<BookContainerViewController>& bookContainer, std::string brand)
    : bookContainerVC_(bookContainer), bookViewModel_(bookViewModel), userState_(userState),
      userViewModel_(userViewModel), readerCoordinator_(readerCoordinator), onboardingEnabled_(onboardingEnabled),
      supportUrlString_(supportUrl && !supportUrl->empty() ? *supportUrl : std::string(defaultSupportUrl)), brand_(std::move(brand))
{
}

HelpAndOnboardingCoordinator::~HelpAndOnboardingCoordinator() = default;

void HelpAndOnboardingCoordinator::start()
{
  assertMainThread("HelpAndOnboardingCoordinator.start");
  const auto container = bookContainerVC_.lock();
  if (!container)
    return;
  container->initialPageLoaded.receiveOnMain()
      .sink(weak_from_this(),
            [](HelpAndOnboardingCoordinator& coordinator, bool loaded) {
              if (loaded)
                coordinator.handleInitialPageLoaded();
            })
      .store(subscriptions_);
}

void HelpAndOnboardingCoordinator::handleInitialPageLoaded()
{
  if (hasInitialPageLoaded_)
    return;
  hasInitialPageLoaded_ = true;
  checkOnboarding();
}

void HelpAndOnboardingCoordinator::checkOnboarding()
{
  assertMainThread("HelpAndOnboardingCoordinator.checkOnboarding");
  if (!onboardingEnabled_)
    return;
  const auto userState = userState_.lock();
  const auto book = bookViewModel_.lock();
  const bool firstTimeUser = userState ? userState->firstTimeUser() : true;
  const std::int64_t count = book ? book->bookOpenCount() : 0;
  std::optional<std::int64_t> newCount;
  if (book && (firstTimeUser || count > 0)) {
    newCount = std::max<std::int64_t>(count, 0) + 1;
  } else if (book || !firstTimeUser) {
    // A returning user whose book was never counted: the openings before counting
    // began are taken as one.
    if (userState && userState->getFlag(UserState::UserHasSeen10_0OnboardingKey, false)) {
      userState->setText(std::string(onboardingVersion), UserState::UserOnboardingVersionKey);
      newCount = 2;
    } else {
      newCount = 1;
    }
  }
  if (book && newCount)
    book->setBookOpenCount(*newCount);

  if (const auto user = userViewModel_.lock()) {
    const auto firstVersion = user->appVersionForUsersFirstSignIn();
    if (firstVersion && !firstVersion->empty()) {
      std::printf("another firstAppVersion %s\n", firstVersion->c_str());
      std::fflush(stdout);
    }
  }

  if (!book || !book->book() || !book->book()->isSideLoaded())
    return;
  if (userState && userState->getFlag(UserState::UserHasSeenSideLoadingOnboardingKey, false))
    return;
  // Written before the note shows, so that quitting while it is open never brings it back.
  if (userState)
    userState->setUserHasSeenSideLoadingOnboarding(true);
  showSideloadedInformation();
}

NSRect HelpAndOnboardingCoordinator::centredFrame(NSSize size)
{
  auto reference = NSApp->mainWindow();
  if (!reference) {
    const auto windows = NSApp->windows();
    if (!windows.empty())
      reference = windows.front();
  }
  if (!reference)
    return {{0, 0}, size};
  const NSRect frame = reference->frame();
  return {{frame.minX() + (frame.width() - size.width) * 0.5, frame.minY() + (frame.height() - size.height) * 0.5},
          size};
}

const std::shared_ptr<HelpViewController>& HelpAndOnboardingCoordinator::helpVC()
{
  if (!helpVC_) {
    if (!onBoardingStoryboard_)
      onBoardingStoryboard_ = make<NSStoryboard>("OnBoarding");
    helpVC_ = instantiateControllerOrFail<HelpViewController>(*onBoardingStoryboard_);
    helpVC_->loadViewIfNeeded();
    helpVC_->helpAndOnboardingCoordinator = weak_from_this();
  }
  return helpVC_;
}

const std::shared_ptr<SideloadingOnboardingViewController>& HelpAndOnboardingCoordinator::sideloadingOnBoardingVC()
{
  if (!sideloadingOnBoardingVC_) {
    if (!onBoardingStoryboard_)
      onBoardingStoryboard_ = make<NSStoryboard>("OnBoarding");
    sideloadingOnBoardingVC_ = instantiateControllerOrFail<SideloadingOnboardingViewController>(*onBoardingStoryboard_);
    sideloadingOnBoardingVC_->loadViewIfNeeded();
  }
  return sideloadingOnBoardingVC_;
}

const std::shared_ptr<ReadAloudOnboardingViewController>& HelpAndOnboardingCoordinator::readAloudOnBoardingVC()
{
  if (!readAloudOnBoardingVC_) {
    if (!readAloudStoryboard_)
      readAloudStoryboard_ = make<NSStoryboard>("ReadAloud");
    readAloudOnBoardingVC_ = instantiateControllerOrFail<ReadAloudOnboardingViewController>(*readAloudStoryboard_);
    readAloudOnBoardingVC_->loadViewIfNeeded();
  }
  return readAloudOnBoardingVC_;
}

void HelpAndOnboardingCoordinator::closeCurrentPopup()
{
  if (currentPopup)
    currentPopup->close();
}

void HelpAndOnboardingCoordinator::present(const std::shared_ptr<PopupWindows>& popup)
{
  // A modal showing returns only once the popup has closed; the reader may have let
  // this coordinator go by then.
  const auto keepAlive = shared_from_this();
  currentPopup = popup;
  popup->show();
}

void HelpAndOnboardingCoordinator::showSideloadedInformation()
{
  assertMainThread("HelpAndOnboardingCoordinator.showSideloadedInformation");
  closeCurrentPopup();
  const auto& screen = sideloadingOnBoardingVC();
  const NSRect frame = centredFrame(screen->fitDescription());
  screen->helpAndOnboardingCoordinator = weak_from_this();
  auto popup = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, screen,
                                  NSLocalizedString("Sideloaded Information"), nullptr, nullptr, nullptr, nullptr,
                                  nullptr, std::nullopt, frame, std::nullopt);
  popup->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(shared_from_this());
  if (const auto reader = readerCoordinator_.lock())
    reader->showOverlay(false);
  announce(NSLocalizedString("Showing Sideloaded Information"));
  present(popup);
}

void HelpAndOnboardingCoordinator::showWhatsNew()
{
  assertMainThread("HelpAndOnboardingCoordinator.showWhatsNew");
  logEvent(AnalyticsEvent::whats_new);
  closeCurrentPopup();
  const auto& screen = readAloudOnBoardingVC();
  const NSRect frame = centredFrame(screen->theView()->frame().size);
  screen->helpAndOnboardingCoordinator = weak_from_this();
  auto popup = make<PopupWindows>(PopupWindowStyle::modalNoTitleBar, screen, NSLocalizedString("What's New"),
                                  nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt, frame, std::nullopt);
  popup->willCloseDelegate = std::static_pointer_cast<PopupsWillCloseProtocol>(shared_from_this());
  announce(NSLocalizedString("Showing what's new"));
  present(popup);
}

void HelpAndOnboardingCoordinator::showHelp()
{
  assertMainThread("HelpAndOnboardingCoordinator.showHelp");
  closeCurrentPopup();
  const std::string title = NSLocalizedString("Help");
  auto popup = make<PopupWindows>(PopupWindowStyle::modal, helpVC(), title);
  announce(String::format(NSLocalizedString("%@ window opened"), title));
  present(popup);
}

void HelpAndOnboardingCoordinator::openSupportPage()
{
  assertMainThread("HelpAndOnboardingCoordinator.openSupportPage");
  closeCurrentPopup();
  if (const auto url = URL::parse(supportUrlString_))
    NSWorkspace::shared().open(*url);
}

void HelpAndOnboardingCoordinator::showWhatsNewFromHelp()
{
  assertMainThread("HelpAndOnboardingCoordinator.showWhatsNewFromHelp");
  closeCurrentPopup();
  (void)Timer::scheduledTimer(whatsNewDelay, false, [self = shared_from_this()](Timer& timer) {
    timer.invalidate();
    if (const auto reader = self->readerCoordinator_.lock())
      reader->showOverlay(false);
    self->showWhatsNew();
  });
}

void HelpAndOnboardingCoordinator::dismissOnboardingAndFocusMenu()
{
  assertMainThread("HelpAndOnboardingCoordinator.dismissOnboardingAndFocusMenu");
  closeCurrentPopup();
  if (const auto reader = readerCoordinator_.lock())
    reader->focusMenuButton();
}

void HelpAndOnboardingCoordinator::dismissOnboardingAndShowReaderOverview()
{
  assertMainThread("HelpAndOnboardingCoordinator.dismissOnboardingAndShowReaderOverview");
  closeCurrentPopup();
  if (const auto reader = readerCoordinator_.lock())
    reader->showReaderOverview();
}

void HelpAndOnboardingCoordinator::popupWillClose()
{
  if (const auto reader = readerCoordinator_.lock())
    reader->hideOverlay();
}
