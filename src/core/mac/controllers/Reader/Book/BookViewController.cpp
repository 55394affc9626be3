#include "core/mac/controllers/Reader/Book/BookViewController.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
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
  auto root = make<BasicView>(NSRect{0, 0, 1024, 720});
  root->setBackgroundColor(NSColor::colorNamed("PaletteDefaultBackground"));
  auto splitHost = make<BasicView>(NSRect{0, 0, 1024, 720});
  auto nudge = make<BasicView>(NSRect{0, 0, 1024, 0});
  auto navBar = make<BasicView>(NSRect{0, 0, 1024, 0});
  auto overlay = make<BasicView>(NSRect{0, 0, 1024, 720});
  for (const auto& view : {splitHost, nudge, navBar, overlay}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  nudge->setHidden(true);
  overlay->setHidden(true);
  const auto nudgeHeight = nudge->heightAnchor().constraintEqualToConstant(0);
  NSLayoutConstraint::activate({
      splitHost->topAnchor().constraintEqualTo(root->topAnchor()),
      splitHost->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      splitHost->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      nudge->topAnchor().constraintEqualTo(splitHost->bottomAnchor()),
      nudge->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      nudge->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      nudgeHeight,
      navBar->topAnchor().constraintEqualTo(nudge->bottomAnchor()),
      navBar->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      navBar->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      navBar->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      navBar->heightAnchor().constraintEqualToConstant(0),
  });
  addFullViewConstraints(overlay, root);
  setView(root);
  theView_ = root;
  viewForSplitview_ = splitHost;
  askwynNudgeView_ = nudge;
  askwynNudgeViewHeightConstraint_ = nudgeHeight;
  bottomNavBar_ = navBar;
  overlayView_ = overlay;
}

void BookViewController::setAccessibilityRolesHidden(bool hidden)
{
  if (auto bar = bottomNavBar())
    bar->setAccessibilityRole(hidden ? NSAccessibilityRole() : NSAccessibilityGroupRole);
}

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
  ReaderCoordinator::Arguments arguments;
  arguments.userViewModel = userViewModel;
  arguments.session = session;
  arguments.windowController = windowController;
  arguments.libraryCoordinator = libraryCoordinator;
  arguments.bookViewModel = bookViewModel;
  arguments.bookViewController = std::static_pointer_cast<BookViewController>(shared_from_this());
  arguments.bottomNavBar = bottomNavBar_;
  arguments.askwynNudgeView = askwynNudgeView_;
  arguments.overlayView = overlayView_;
  arguments.askwynNudgeViewHeightConstraint = askwynNudgeViewHeightConstraint_;
  arguments.viewForSplitview = viewForSplitview_;
  arguments.theView = theView_;
  arguments.brand = brand;
  arguments.appTitleAndVersion = appTitleAndVersion;
  arguments.onboardingEnabled = onboardingEnabled;
  arguments.showAccountEnabled = showAccountEnabled;
  arguments.flashcardsEnabled = flashcardsEnabled;
  arguments.link = link;
  arguments.location = location;
  arguments.searchQuery = searchQuery;
  arguments.panelType = panelType;
  readerCoordinator = std::make_shared<ReaderCoordinator>(std::move(arguments));
  (void)spawn(startReader, std::weak_ptr<BookViewController>(std::static_pointer_cast<BookViewController>(shared_from_this())),
              delayedOpen ? delayedStartSeconds : 0.0);
}

void BookViewController::onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                                    const std::optional<std::string>& searchQuery,
                                    std::optional<TrailingPanelType> panelType)
{
  assertMainThread("BookViewController.onOpenBook");
  openRequests_.push_back({link, location, searchQuery, panelType});
  if (readerCoordinator && readerCoordinator->bookPanelsCoordinator)
    readerCoordinator->bookPanelsCoordinator->onOpenBook(link, location, searchQuery, panelType);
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
