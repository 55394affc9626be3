#include "core/mac/controllers/Reader/Book/BookViewController.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"

#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"

namespace {

const double delayedStartSeconds = 2.0;
constexpr CGFloat nudgeHeight = 64;
constexpr CGFloat toolInset = 8;
constexpr CGFloat toolSide = 40;
constexpr CGFloat toolGap = 23;
constexpr CGFloat toolbarHeight = 48;

// Holds the controller weakly: a window closed before the delay ends starts nothing.
Task<> startReader(std::weak_ptr<BookViewController> weakController, double delay)
{
  if (delay > 0)
    co_await Task<>::sleep(delay);
  auto controller = weakController.lock();
  if (controller && controller->readerCoordinator)
    controller->readerCoordinator->start();
}

std::shared_ptr<NSView> asView(const std::shared_ptr<NSView>& view) { return view; }

} // namespace

// The top tool box, the split view's host, the bottom box with the navigation bar's
// host, the nudge strip over the bottom of the split view (across the reader until it
// is kept beside the split view's panels) and the overlay over all.
// The top box holds the six tool buttons, which the toolbar sets up: contents at the
// leading edge, the others at the trailing edge.
void BookViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 1024, 720});
  theView_->setBackgroundColor(NSColor::colorNamed("PaletteDefaultBackground"));
  auto top = make<BasicBox>(NSRect{0, 0, 1024, 0});
  auto topContent = make<BasicView>(NSRect{0, 0, 1024, 0});
  auto splitHost = make<BasicView>(NSRect{0, 0, 1024, 720});
  auto nudge = make<BasicView>(NSRect{0, 0, 1024, nudgeHeight});
  auto bottom = make<BasicBox>(NSRect{0, 0, 1024, 0});
  auto bottomContent = make<BasicView>(NSRect{0, 0, 1024, 0});
  auto navBar = make<BasicView>(NSRect{0, 0, 1024, 0});
  auto overlay = make<BasicView>(NSRect{0, 0, 1024, 720});
  for (const auto& view : {asView(top), asView(splitHost), asView(bottom), asView(nudge), asView(overlay)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  top->addSubview(topContent);
  addFullViewConstraints(topContent, top);
  bottom->addSubview(bottomContent);
  addFullViewConstraints(bottomContent, bottom);
  bottomContent->addSubview(navBar);
  addFullViewConstraints(navBar, bottomContent);

  std::vector<std::shared_ptr<TintedImageButton>> tools;
  for (int i = 0; i < 6; ++i) {
    auto tool = make<TintedImageButton>(NSRect{0, 0, toolSide, toolSide});
    tool->setBordered(false);
    tool->setTranslatesAutoresizingMaskIntoConstraints(false);
    topContent->addSubview(tool);
    NSLayoutConstraint::activate({
        tool->widthAnchor().constraintEqualToConstant(toolSide),
        tool->heightAnchor().constraintEqualToConstant(toolSide),
        tool->centerYAnchor().constraintEqualTo(topContent->centerYAnchor()),
    });
    tools.push_back(tool);
  }
  const auto& root = theView_;
  const auto topHeight = top->heightAnchor().constraintEqualToConstant(toolbarHeight);
  const auto navBarHeight = navBar->heightAnchor().constraintEqualToConstant(NavBarViewController::barHeight);
  const auto nudgeHeightConstraint = nudge->heightAnchor().constraintEqualToConstant(0);
  nudgeLeft_ = nudge->leftAnchor().constraintEqualTo(root->leftAnchor());
  nudgeRight_ = nudge->rightAnchor().constraintEqualTo(root->rightAnchor());
  // The toolbar sets the gap between the workbook and more-options buttons: room for
  // the study-question button between them, or none.
  const auto menuHorizontal = tools[5]->leadingAnchor().constraintEqualTo(tools[3]->trailingAnchor(), 23);
  NSLayoutConstraint::activate({
      top->topAnchor().constraintEqualTo(root->topAnchor()),
      top->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      top->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      topHeight,
      splitHost->topAnchor().constraintEqualTo(top->bottomAnchor()),
      splitHost->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      splitHost->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->topAnchor().constraintEqualTo(splitHost->bottomAnchor()),
      bottom->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      bottom->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      navBarHeight,
      nudge->bottomAnchor().constraintEqualTo(splitHost->bottomAnchor()),
      nudgeLeft_,
      nudgeRight_,
      nudgeHeightConstraint,
      tools[0]->leadingAnchor().constraintEqualTo(topContent->leadingAnchor(), toolInset),
      tools[5]->trailingAnchor().constraintEqualTo(topContent->trailingAnchor(), -toolInset),
      menuHorizontal,
      tools[4]->trailingAnchor().constraintEqualTo(tools[5]->leadingAnchor(), -toolGap),
      tools[2]->trailingAnchor().constraintEqualTo(tools[3]->leadingAnchor(), -toolInset),
      tools[1]->trailingAnchor().constraintEqualTo(tools[2]->leadingAnchor(), -toolInset),
  });
  addFullViewConstraints(overlay, root);

  topBox_ = top;
  topBoxView_ = topContent;
  topBoxHeightConstraint_ = topHeight;
  bottomBox_ = bottom;
  bottomBoxView_ = bottomContent;
  viewForSplitview_ = std::static_pointer_cast<NSView>(splitHost);
  bottomNavBar_ = navBar;
  bottomNavBarHeightConstraint_ = navBarHeight;
  askwynNudgeView_ = nudge;
  askwynNudgeViewHeightConstraint_ = nudgeHeightConstraint;
  overlayView_ = overlay;
  toggleTOCButton_ = tools[0];
  searchButton_ = tools[1];
  readerPreferencesButton_ = tools[2];
  workbookButton_ = tools[3];
  askwynButton_ = tools[4];
  menuButton_ = tools[5];
  menuButtonHorizontalConstraint_ = menuHorizontal;
  setView(theView_);
}

void BookViewController::viewDidLoad()
{
  assertMainThread("BookViewController.viewDidLoad");
  BookMenuViewController::viewDidLoad();
  const auto top = topBox(), bottom = bottomBox();
  if (!top || !bottom)
    fatalError("BookViewController: the tool boxes of the Book scene are not connected");
  for (const auto& box : {top, bottom}) {
    box->setTitle("");
    box->setAccessibilityLabel(NSLocalizedString("Book Reader Tools"));
    box->setBorderWidth(0);
  }
  if (const auto nudge = askwynNudgeView())
    nudge->setHidden(true);
  if (const auto height = askwynNudgeViewHeightConstraint())
    height->setConstant(nudgeHeight);
  if (const auto overlay = overlayView())
    overlay->setHidden(true);
  for (const auto& box : {top, bottom}) {
    box->setBackgroundColor(paletteAllOnes());
    box->setBorderColor(NSColor::clear());
  }
}

void BookViewController::keepNudgeBeside(const std::shared_ptr<BasicSplitView>& split)
{
  const auto nudge = askwynNudgeView();
  const auto page = split ? split->panes().centerPanel : nullptr;
  if (!nudge || !page)
    return;
  nudgeBesideLeft_ = nudge->leftAnchor().constraintEqualTo(page->leftAnchor());
  nudgeBesideRight_ = nudge->rightAnchor().constraintEqualTo(page->rightAnchor());
  nudgeSides_ = split->panelSides.publisher().sink(
      std::weak_ptr<BookViewController>(std::static_pointer_cast<BookViewController>(shared_from_this())),
      [](BookViewController& controller, const BasicSplitView::PanelSides& sides) {
        // The one that lets go first, so that the strip is never held at both edges.
        const auto place = [](const std::shared_ptr<NSLayoutConstraint>& reader,
                              const std::shared_ptr<NSLayoutConstraint>& beside, bool panel) {
          (panel ? reader : beside)->setActive(false);
          (panel ? beside : reader)->setActive(true);
        };
        place(controller.nudgeLeft_, controller.nudgeBesideLeft_, sides.left);
        place(controller.nudgeRight_, controller.nudgeBesideRight_, sides.right);
      });
}

void BookViewController::viewWillAppear()
{
  BookMenuViewController::viewWillAppear();
  if (readerCoordinator)
    readerCoordinator->viewWillAppear();
}

void BookViewController::viewDidAppear()
{
  BookMenuViewController::viewDidAppear();
  if (readerCoordinator)
    readerCoordinator->viewDidAppear();
}

void BookViewController::setAccessibilityRolesHidden(bool hidden)
{
  for (const auto& box : {topBox(), bottomBox()})
    if (box)
      box->setAccessibilityRole(hidden ? NSAccessibilityRole() : NSAccessibilityGroupRole);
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
  // Refusing the book closes this window, which may hold the last reference to it.
  const auto self = std::static_pointer_cast<BookViewController>(shared_from_this());
  logDebug("BookViewController:populate - starting");
  this->bookViewModel = bookViewModel;
  const auto& book = bookViewModel ? bookViewModel->book() : nullptr;
  if (!book || !book->isDownloaded()) {
    logDebug("...open book failed - book is not downloaded " + (bookViewModel ? bookViewModel->logDescription() : ""));
    if (windowController && bookViewModel)
      windowController->close(bookViewModel);
    return;
  }
  loadViewIfNeeded();
  if (!menuButtonHorizontalConstraint_)
    fatalError("BookViewController: menuButtonHorizontalConstraint is not connected");
  ReaderCoordinator::Arguments arguments;
  arguments.userViewModel = userViewModel;
  arguments.session = session;
  arguments.windowController = windowController;
  arguments.libraryCoordinator = libraryCoordinator;
  arguments.bookViewModel = bookViewModel;
  arguments.bookViewController = self;
  arguments.searchButton = searchButton_.get();
  arguments.workbookButton = workbookButton_.get();
  arguments.askwynButton = askwynButton_.get();
  arguments.menuButtonHorizontalConstraint = menuButtonHorizontalConstraint_.get();
  arguments.bottomNavBar = bottomNavBar_.get();
  arguments.askwynNudgeView = askwynNudgeView_.get();
  arguments.overlayView = overlayView_.get();
  arguments.askwynNudgeViewHeightConstraint = askwynNudgeViewHeightConstraint_.get();
  arguments.viewForSplitview = viewForSplitview_.get();
  arguments.toggleTOCButton = toggleTOCButton_.get();
  arguments.readerPreferencesButton = readerPreferencesButton_.get();
  arguments.menuButton = menuButton_.get();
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
  (void)spawn(startReader, std::weak_ptr<BookViewController>(self), delayedOpen ? delayedStartSeconds : 0.0);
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
  if (readerCoordinator && readerCoordinator->bookPanelsCoordinator)
    readerCoordinator->bookPanelsCoordinator->fitPanelsToWindow();
}
