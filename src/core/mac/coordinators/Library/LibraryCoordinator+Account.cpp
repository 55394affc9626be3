#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>

namespace {

// The maker's own account page, reached only through the sign-on redirect.
constexpr const char* builtInAccountPage = "https://account.libravo.com/account?brand=native";

Task<> openAccountPage(LocationsClient::Endpoint accountAddress,
                       std::function<Task<std::string>(std::string)> ssoRedirect)
{
  const auto address = co_await accountAddress();
  if (const auto url = address ? URL::parse(*address) : std::nullopt) {
    NSWorkspace::shared().open(*url);
    co_return;
  }
  logDebugAt("showMyAccount locations failure", __FILE__, "showMyAccount", __LINE__);
  std::optional<URL> redirected;
  try {
    auto redirecting = ssoRedirect(builtInAccountPage);
    redirected = URL::parse(co_await std::move(redirecting));
  } catch (...) {
    // A failed redirect shows nothing.
  }
  if (redirected)
    NSWorkspace::shared().open(*redirected);
}

} // namespace

void LibraryCoordinator::showMyAccount()
{
  assertMainThread("LibraryCoordinator.showMyAccount");
  logEvent(AnalyticsEvent::main_menu_my_account);
  spawn(openAccountPage, locations_().getMyAccountUrl, userService_().ssoRedirect);
}

void LibraryCoordinator::showFeedbackSurvey()
{
  assertMainThread("LibraryCoordinator.showFeedbackSurvey");
  const auto manager = windowController.lock();
  if (!manager)
    return;
  spawn(
      [](std::shared_ptr<WindowController> manager) -> Task<> {
        const auto app = manager->appCoordinator();
        auto sending = app->sendFeedback();
        co_await std::move(sending);
      },
      manager);
}

void LibraryCoordinator::confirmSignOut()
{
  assertMainThread("LibraryCoordinator.confirmSignOut");
  DispatchQueue::main().async([weakSelf = weak_from_this()] {
    const auto self = weakSelf.lock();
    if (!self || !askQuestion(NSLocalizedString("Sign Out"), NSLocalizedString("Are you sure you want to Sign Out?"),
                              NSLocalizedString("Sign Out"), NSLocalizedString("Yes, sign out of my account"),
                              NSLocalizedString("Cancel"), NSLocalizedString("Cancel and remain signed in")))
      return;
    self->logEvent(AnalyticsEvent::main_menu_sign_out);
    if (const auto manager = self->windowController.lock())
      manager->onSignOut(true);
  });
}

void LibraryCoordinator::selectBook(const std::shared_ptr<BookViewModel>& book, const std::optional<IndexPath>& indexPath)
{
  selectedBookViewModel = book;
  if (containerCoordinator)
    containerCoordinator->updateFavorites(indexPath);
}

std::shared_ptr<NSView> LibraryCoordinator::containerTopView() const
{
  return containerCoordinator ? containerCoordinator->topView() : nullptr;
}

bool LibraryCoordinator::hasResourceKindForBook(const std::shared_ptr<BookViewModel>& book, ResourceKind kind)
{
  if (!book)
    return false;
  const auto kinds = book->resourceKinds();
  return std::ranges::find(kinds, kind) != kinds.end();
}

bool LibraryCoordinator::canShowBookDetailsForBook(const std::shared_ptr<BookViewModel>& book)
{
  return hasResourceKindForBook(book, ResourceKind::eBook);
}

bool LibraryCoordinator::canShowAccessibilityClaimsForBook(const std::shared_ptr<BookViewModel>& book)
{
  return book && !book->isSideLoaded() && hasResourceKindForBook(book, ResourceKind::eBook);
}

std::optional<std::string> LibraryCoordinator::favoritesMenuTitleForBook(const std::shared_ptr<BookViewModel>& book)
{
  if (!book)
    return std::nullopt;
  return NSLocalizedString(book->isFavorite().value() ? "Remove from Favorites" : "Add to Favorites");
}

bool LibraryCoordinator::canCheckForBookUpdateForBook(const std::shared_ptr<BookViewModel>& book)
{
  if (!hasResourceKindForBook(book, ResourceKind::eBook) || book->isSideLoaded())
    return false;
  const auto& state = book->downloadState().value();
  return state && state->kind == DownloadState::Kind::bookOnDevice;
}

bool LibraryCoordinator::isBookDownloadedForMenu(const std::shared_ptr<BookViewModel>& book)
{
  return book && book->book()->isDownloaded();
}

void LibraryCoordinator::copyBookURL(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.copyBookURL");
  const auto pasteboard = NSPasteboard::general();
  pasteboard->clearContents();
  pasteboard->writeObjects({NSPasteboardWriting(book->getUrlString())});
  const std::string message = String::format(NSLocalizedString("URL Copied (for ‘%@’)"), book->title());
  spawn(
      [](std::shared_ptr<BookViewModel> book, std::string message) -> Task<> {
        showNotification(MyNotificationCategories::bookTextMsg, NSLocalizedString("Copy URL"), message, book);
        co_return;
      },
      book, message);
}

bool LibraryCoordinator::isOfflineForUpdateCheck(bool showErrors) const
{
  if (networkMonitor_().isOnline())
    return false;
  if (showErrors)
    DispatchQueue::main().async([] {
      presentError(NSLocalizedString("Check for Book Updates"),
                   NSLocalizedString("You need to be online to check for updates. Please connect to a network and try "
                                     "again"));
    });
  return true;
}
