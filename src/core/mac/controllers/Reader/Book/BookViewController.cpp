#include "core/mac/controllers/Reader/Book/BookViewController.h"

#include "core/mac/controllers/Reader/PlaceholderScreen.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"

namespace {

const double delayedStartSeconds = 2.0;

// Holds the controller weakly: a window closed before the delay ends starts nothing.
Task<> startReader(std::weak_ptr<BookViewController> weakController, double delay)
{
  if (delay > 0)
    co_await Task<>::sleep(delay);
  auto controller = weakController.lock();
  if (controller && controller->readerCoordinator)
    controller->readerCoordinator->start();
}

} // namespace

void BookViewController::loadView()
{
  const auto screen = makePlaceholderScreen(1024, 720);
  setView(screen.root);
  titleLabel_ = screen.title;
  stateLabel_ = screen.detail;
}

std::shared_ptr<NSTextField> BookViewController::titleLabel() const { return titleLabel_.lock(); }
std::shared_ptr<NSTextField> BookViewController::stateLabel() const { return stateLabel_.lock(); }

void BookViewController::populate(const std::shared_ptr<UserViewModel>& userViewModel,
                                  const std::shared_ptr<Session>& session,
                                  const std::shared_ptr<WindowController>& windowController,
                                  const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                  const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& brand,
                                  const std::string& appTitleAndVersion, bool onboardingEnabled,
                                  bool showAccountEnabled, bool flashcardsEnabled, const std::shared_ptr<JQLink>& link,
                                  const std::optional<JQBookLocation>& location,
                                  const std::optional<std::string>& searchQuery,
                                  std::optional<TrailingPanelType> panelType, bool delayedOpen)
{
  assertMainThread("BookViewController.populate");
  this->bookViewModel = bookViewModel;
  const auto& book = bookViewModel ? bookViewModel->book() : nullptr;
  if (!book || !book->isDownloaded()) {
    logDebug("...open book failed - book is not downloaded " + (bookViewModel ? bookViewModel->bookid() : ""));
    if (windowController && bookViewModel)
      windowController->close(bookViewModel);
    return;
  }
  loadViewIfNeeded();
  titleLabel()->setStringValue(bookViewModel->getTitle());
  stateLabel()->setStringValue(NSLocalizedString("Opening…"));
  readerCoordinator = std::make_shared<ReaderCoordinator>(
      std::static_pointer_cast<BookViewController>(shared_from_this()),
      ReaderCoordinator::Values{userViewModel, session, windowController, libraryCoordinator, bookViewModel, brand,
                                appTitleAndVersion, onboardingEnabled, showAccountEnabled, flashcardsEnabled, link,
                                location, searchQuery, panelType});
  (void)spawn(startReader, std::weak_ptr<BookViewController>(std::static_pointer_cast<BookViewController>(shared_from_this())),
              delayedOpen ? delayedStartSeconds : 0.0);
}

void BookViewController::readerDidStart()
{
  if (auto label = stateLabel())
    label->setStringValue(NSLocalizedString("Reader started"));
}

void BookViewController::onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                                    const std::optional<std::string>& searchQuery,
                                    std::optional<TrailingPanelType> panelType)
{
  assertMainThread("BookViewController.onOpenBook");
  openRequests_.push_back({link, location, searchQuery, panelType});
}

void BookViewController::closeReader()
{
  assertMainThread("BookViewController.closeReader");
  if (readerCoordinator)
    readerCoordinator->stop();
  readerCoordinator.reset();
}

std::string BookViewController::bookID() const { return bookViewModel ? bookViewModel->bookid() : std::string(); }

void BookViewController::fitPanelsToWindow()
{
  assertMainThread("BookViewController.fitPanelsToWindow");
  ++panelFits_;
}
