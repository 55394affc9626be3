#include "core/mac/coordinators/Reader/ReaderCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNudgeViewController.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/controllers/Reader/OnBoarding/ReaderFeaturesOverlayViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/NSColorHex.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/Log.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/ReceiveOnMain.h"
#include "platform/reactive/operators/Skip.h"

ReaderCoordinator::ReaderCoordinator(Arguments arguments)
    : userViewModel(arguments.userViewModel), bookViewController(arguments.bookViewController),
      bookViewModel(arguments.bookViewModel), libraryCoordinator(arguments.libraryCoordinator),
      windowController(arguments.windowController), searchButton(arguments.searchButton),
      workbookButton(arguments.workbookButton), askwynButton(arguments.askwynButton),
      menuButtonHorizontalConstraint(arguments.menuButtonHorizontalConstraint),
      askwynNudgeView(arguments.askwynNudgeView),
      askwynNudgeViewHeightConstraint(arguments.askwynNudgeViewHeightConstraint), overlayView(arguments.overlayView),
      viewForSplitview(arguments.viewForSplitview), bottomNavBar(arguments.bottomNavBar),
      toggleTOCButton(arguments.toggleTOCButton), readerPreferencesButton(arguments.readerPreferencesButton),
      menuButton(arguments.menuButton), theView(arguments.theView),
      bookState(std::make_shared<BookState>(arguments.bookViewModel.lock()
                                                ? std::optional(arguments.bookViewModel.lock()->book()->id())
                                                : std::nullopt)),
      userState(std::make_shared<UserState>()),
      appStorageRoot(arguments.session ? arguments.session->appStorage() : nullptr), session(arguments.session),
      brand(std::move(arguments.brand)), appTitleAndVersion(std::move(arguments.appTitleAndVersion)),
      onboardingEnabled(arguments.onboardingEnabled), showAccountEnabled(arguments.showAccountEnabled),
      flashcardsEnabled(arguments.flashcardsEnabled), link(std::move(arguments.link)),
      location(std::move(arguments.location)), searchQuery(std::move(arguments.searchQuery)),
      panelType(arguments.panelType), firstUpdateTimer(std::make_shared<Timer>())
{
}

ReaderCoordinator::~ReaderCoordinator() = default;

std::weak_ptr<ReaderCoordinator> ReaderCoordinator::weakSelf()
{
  return std::static_pointer_cast<ReaderCoordinator>(shared_from_this());
}

void ReaderCoordinator::start()
{
  assertMainThread("ReaderCoordinator.start");
  auto windows = windowController.lock();
  auto user = userViewModel.lock();
  auto book = bookViewModel.lock();
  if (!windows || !user || !appStorageRoot || !book) {
    initFailure();
    return;
  }
  bookmarksViewModel = make<BookmarksViewModel>(book->book());
  lexivaneCoordinator = LexivaneCoordinator::create(book, user, libraryCoordinator.lock(), windows, appStorageRoot,
                                                    std::static_pointer_cast<ReaderCoordinator>(shared_from_this()),
                                                    bookState);
}

void ReaderCoordinator::initSuccess()
{
  assertMainThread("ReaderCoordinator.initSuccess");
  auto book = bookViewModel.lock();
  if (!book) {
    initFailure();
    return;
  }
  if (lexivaneCoordinator) {
    lexivaneCoordinator->start();
    lexivaneBookVC = lexivaneCoordinator->lexivaneBookVC;
    readerViewModel = lexivaneCoordinator->readerViewModel;
    bookReaderDelegate = lexivaneCoordinator->bookReaderDelegate;
  }
  (void)spawn(startUp, std::static_pointer_cast<ReaderCoordinator>(shared_from_this()));
  logDebug("...created book window for " + book->logDescription());
  announce(String::format(NSLocalizedString("Opened book %@"), book->getTitle()));
  // The scheduled timer keeps the coordinator until it fires or stop() invalidates it.
  firstUpdateTimer = Timer::scheduledTimer(firstUpdateCheckDelay, false,
                                           [self = shared_from_this()](Timer&) {
                                             std::static_pointer_cast<ReaderCoordinator>(self)->takeAction();
                                           });
}

Task<> ReaderCoordinator::startUp(std::shared_ptr<ReaderCoordinator> self)
{
  auto contactEndpoint = self->locations().getContactSupportUrl;
  auto contactRequest = contactEndpoint();
  const auto contactSupportUrl = co_await contactRequest;
  auto learnMoreEndpoint = self->locations().getAskwynLearnMoreUrl;
  auto learnMoreRequest = learnMoreEndpoint();
  const auto learnMoreText = co_await learnMoreRequest;
  auto surveyEndpoint = self->locations().getReaderFeedbackSurveyUrl;
  auto surveyRequest = surveyEndpoint();
  const auto readerFeedbackSurveyUrl = co_await surveyRequest;
  const auto askwynLearnMoreUrl = learnMoreText ? URL::parse(*learnMoreText) : std::nullopt;
  // A missing help or survey address only hides the links that need it: the reader is
  // wired all the same.
  if (!contactSupportUrl || !askwynLearnMoreUrl || !readerFeedbackSurveyUrl)
    os_log(Log::warning(), "The reader opens without its %{public}@ address",
           !contactSupportUrl ? "support" : !askwynLearnMoreUrl ? "study-question help" : "feedback survey");
  self->startChildCoordinators(contactSupportUrl, askwynLearnMoreUrl, readerFeedbackSurveyUrl);
  if (self->bookPanelsCoordinator)
    self->bookPanelsCoordinator->onOpenBook(self->link, self->location, self->searchQuery, self->panelType);
}

void ReaderCoordinator::takeAction()
{
  if (lexivaneCoordinator)
    lexivaneCoordinator->checkForUpdate(true);
}

void ReaderCoordinator::initFailure()
{
  assertMainThread("ReaderCoordinator.initFailure");
  // Closing the book's windows releases this coordinator; it stays until this returns.
  const auto keepAlive = shared_from_this();
  if (auto book = bookViewModel.lock()) {
    if (auto windows = windowController.lock())
      windows->close(book);
    logDebug("...open book failed for " + book->logDescription());
  } else {
    logDebug("...open book failed - no bookViewModel");
  }
}

void ReaderCoordinator::stop()
{
  assertMainThread("ReaderCoordinator.stop");
  firstUpdateTimer->invalidate();
  if (lexivaneCoordinator)
    lexivaneCoordinator->stop();
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->tearDown();
  libraryCoordinator.reset();
  if (readAloudCoordinator) {
    const auto player = ReadAloudCoordinator::ttsPopupWindow;
    if (player && player->isShowingBook(readAloudCoordinator->currentBookId()))
      readAloudCoordinator->closeReadAloud();
  }
  readAloudCoordinator.reset();
}

void ReaderCoordinator::startChildCoordinators(const std::optional<std::string>& contactSupportUrl,
                                               const std::optional<URL>& askwynLearnMoreUrl,
                                               const std::optional<std::string>& readerFeedbackSurveyUrl)
{
  assertMainThread("ReaderCoordinator.startChildCoordinators");
  auto user = userViewModel.lock();
  auto windows = windowController.lock();
  auto splitHost = viewForSplitview.lock();
  auto navBarHost = bottomNavBar.lock();
  auto controller = bookViewController.lock();
  auto viewer = lexivaneCoordinator ? lexivaneCoordinator->lexivaneBookVC : nullptr;
  auto reader = lexivaneCoordinator ? lexivaneCoordinator->readerViewModel : nullptr;
  auto book = bookViewModel.lock();
  if (!user || !windows || !splitHost || !navBarHost || !controller || !viewer || !reader || !book)
    return;
  const auto self = std::static_pointer_cast<ReaderCoordinator>(shared_from_this());
  const auto bookId = book->book()->id();
  const auto delegate = bookReaderDelegate.lock();
  const auto highlighterList = user->highlighterListViewModel();

  highlightersCoordinator = std::make_shared<HighlightersCoordinator>(viewer, reader, highlighterList, bookId);
  highlightersCoordinator->start();
  preferencesCoordinator =
      std::make_shared<PreferencesCoordinator>(viewer, highlightersCoordinator, reader, bookState, userState, self,
                                               bookId, book->book()->contentKind() == JQContentKindEnum::epub);
  preferencesCoordinator->start();
  moreOptionsMenuCoordinator = std::make_shared<MoreOptionsMenuCoordinator>();
  bookToolbarCoordinator = std::make_shared<BookToolbarCoordinator>(
      BookToolbarCoordinator::Buttons{toggleTOCButton, searchButton, readerPreferencesButton, workbookButton,
                                      askwynButton, menuButtonHorizontalConstraint, menuButton},
      preferencesCoordinator, moreOptionsMenuCoordinator, showAccountEnabled, libraryCoordinator.lock(), self);
  bookNavBarCoordinator = std::make_shared<BookNavBarCoordinator>(bookState, viewer, book, reader, delegate,
                                                                  bookmarksViewModel, self);
  bookNavBarCoordinator->start();
  bookPanelsCoordinator = std::make_shared<BookPanelsCoordinator>(BookPanelsCoordinator::Partners{
      bookState, bookToolbarCoordinator, viewer, book, reader, user, self, delegate, highlightersCoordinator,
      bookmarksViewModel, libraryCoordinator, preferencesCoordinator, windows, askwynLearnMoreUrl});
  const auto window = windows->NSWindowController::window();
  bookPanelsCoordinator->start(window ? window->frame().size : NSSize{640, 480}, appTitleAndVersion,
                               flashcardsEnabled);
  bookPanelsCoordinator->embedSplitview(controller, splitHost);
  controller->keepNudgeBeside(bookPanelsCoordinator->splitviewVC()->splitView());

  const auto weak = weakSelf();
  subscriptions.push_back(bookPanelsCoordinator->hasAskwyn.publisher().dropFirst().receiveOnMain().sink(
      weak, [](ReaderCoordinator& coordinator, bool hasAskwyn) {
        auto preferences = coordinator.preferencesCoordinator;
        auto panels = coordinator.bookPanelsCoordinator;
        if (hasAskwyn && preferences && panels && panels->askwynCoordinator)
          preferences->setAskwynPreferences(panels->askwynCoordinator->preferencesViewController());
      }));

  const auto& container = bookPanelsCoordinator->bookContainerVC();
  bookNavBarCoordinator->installNavBar(container, workbookButton.lock(), controller, navBarHost,
                                       bookPanelsCoordinator->tocCoordinator);
  printCoordinator = container->startPrinting();
  createReadAloudCoordinator(readerFeedbackSurveyUrl);
  if (bookToolbarCoordinator)
    bookToolbarCoordinator->populate(bookPanelsCoordinator, printCoordinator.lock(), readAloudCoordinator);
  bookPanelsCoordinator->restoreTrailingPanel();
  wireBookMenu();
  if (auto nudge = askwynNudgeView.lock())
    nudge->setBackgroundColor(NSColor::clear());
  navBarHost->setBackgroundColor(paletteAllOnes());
  bindPageLabels();
  lexivaneCoordinator->createContextMenuCoordinator(highlightersCoordinator, highlighterList, bookPanelsCoordinator,
                                                    bookPanelsCoordinator->flashcardsCoordinator,
                                                    preferencesCoordinator, flashcardsEnabled);
  bindContentMode();
  bindPreferences();
  bindAppearance();
  helpAndOnboardingCoordinator = std::make_shared<HelpAndOnboardingCoordinator>(
      onboardingEnabled, book, userState, user, self, contactSupportUrl, container, brand);
  helpAndOnboardingCoordinator->start();
}

void ReaderCoordinator::wireBookMenu()
{
  auto controller = bookViewController.lock();
  if (!controller)
    return;
  controller->BookMenuViewController::populate(BookMenuViewController::Collaborators{
      weakSelf(), preferencesCoordinator, highlightersCoordinator,
      bookNavBarCoordinator ? bookNavBarCoordinator->navBarVC() : nullptr, bookPanelsCoordinator,
      bookNavBarCoordinator, printCoordinator, readAloudCoordinator, readerViewModel, lexivaneCoordinator,
      libraryCoordinator});
}

void ReaderCoordinator::createReadAloudCoordinator(const std::optional<std::string>& feedbackSurveyUrl)
{
  if (readAloudCoordinator || !bookPanelsCoordinator)
    return;
  readAloudCoordinator = std::make_shared<ReadAloudCoordinator>(ReadAloudCoordinator::Partners{
      readerViewModel, theView, weakSelf(), bookNavBarCoordinator ? bookNavBarCoordinator->navBarVC() : nullptr,
      bookPanelsCoordinator, bookPanelsCoordinator->bookContainerVC(), bookReaderDelegate, bookNavBarCoordinator,
      printCoordinator, lexivaneCoordinator, feedbackSurveyUrl, libraryCoordinator});
  readAloudCoordinator->start();
}

void ReaderCoordinator::bindContentMode()
{
  auto reader = readerViewModel.lock();
  if (!reader)
    return;
  if (const auto stored = reader->storedContentMode())
    ccMode = BehaviorRelay<std::int32_t>(static_cast<std::int32_t>(*stored));
  reader->bindContentMode(ccMode.asDriver());
}

void ReaderCoordinator::bindPreferences()
{
  if (!preferencesCoordinator)
    return;
  const auto weak = weakSelf();
  subscriptions.push_back(preferencesCoordinator->preferedContentMode.receiveOnMain().sink(
      weak, [](ReaderCoordinator& coordinator, JQBookContentModeEnum mode) { coordinator.applyContentMode(mode); }));
  subscriptions.push_back(preferencesCoordinator->preferedPaginated.receiveOnMain().sink(
      weak, [](ReaderCoordinator& coordinator, bool paginated) { coordinator.applyPaginated(paginated); }));
}

void ReaderCoordinator::applyContentMode(JQBookContentModeEnum mode)
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->bookContainerVC()->applyAppearance(mode);
}

void ReaderCoordinator::applyPaginated(bool paginated)
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->bookContainerVC()->updateNavigationButtons(paginated);
}

void ReaderCoordinator::bindPageLabels()
{
  if (!bookPanelsCoordinator)
    return;
  subscriptions.push_back(bookPanelsCoordinator->pageLabels.receiveOnMain().sink(
      weakSelf(), [](ReaderCoordinator& coordinator, const BookPanelsCoordinator::PageLabels& labels) {
        if (coordinator.bookNavBarCoordinator)
          coordinator.bookNavBarCoordinator->navBarVC()->updatePageLabels(labels);
      }));
}

void ReaderCoordinator::bindAppearance()
{
  applySystemAppearance();
  if (auto view = theView.lock())
    subscriptions.push_back(view->didChangeEffectiveAppearance().sink(
        weakSelf(), [](ReaderCoordinator& coordinator) { coordinator.applySystemAppearance(); }));
}

void ReaderCoordinator::applySystemAppearance()
{
  if (!bookState->getBool("followDisplayForBackgroundColor", true))
    return;
  const auto appearance = NSApp->effectiveAppearance();
  const bool dark = appearance && appearance->name() == NSAppearance::Name::darkAqua;
  ccMode.accept(dark ? 1 : 0);
  if (auto delegate = bookReaderDelegate.lock()) {
    delegate->defaultPlaceholderImage = NSImage::imageNamed(dark ? "night-desktop" : "default-desktop");
    delegate->defaultPlaceholderBackgroundColor = colorWithHexString(dark ? "#2f2f38" : "#ffffff")->cgColor();
  }
  if (auto viewer = lexivaneBookVC.lock())
    viewer->refreshPlaceholder();
}

void ReaderCoordinator::closeReaderWindow()
{
  auto book = bookViewModel.lock();
  auto windows = windowController.lock();
  if (book && windows)
    windows->close(book);
}

void ReaderCoordinator::stopReadAloud()
{
  if (lexivaneCoordinator)
    lexivaneCoordinator->stopReadAloud();
}

void ReaderCoordinator::openFlashcardReviewWindow(const std::shared_ptr<FlashcardDeckViewModel>& deck)
{
  auto book = bookViewModel.lock();
  if (!book)
    return;
  logEvent(AnalyticsEvent::flashcards_study, {{"zpid", book->book()->id()}});
  if (auto windows = windowController.lock())
    windows->openFlashcardReview(book, deck);
}

void ReaderCoordinator::dismissPopups()
{
  if (lexivaneCoordinator)
    lexivaneCoordinator->dismissContextMenu();
}

void ReaderCoordinator::viewWillAppear()
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->bookContainerVC()->viewWillAppear();
}

void ReaderCoordinator::viewDidAppear()
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->bookContainerVC()->viewDidAppear();
}

bool ReaderCoordinator::isSideLoadedBook() const
{
  auto book = bookViewModel.lock();
  return book && book->book()->isSideLoaded();
}

std::shared_ptr<BookViewModel> ReaderCoordinator::currentBookViewModel() const { return bookViewModel.lock(); }

bool ReaderCoordinator::hasStudyQuestions() const
{
  return bookPanelsCoordinator && bookPanelsCoordinator->hasAskwyn.value();
}

void ReaderCoordinator::popupWillClose()
{
  if (bookToolbarCoordinator)
    bookToolbarCoordinator->resetPopupButtons();
}

const std::shared_ptr<ReaderFeaturesOverlayViewController>& ReaderCoordinator::featuresOverlayVC()
{
  if (!featuresOverlayVC_) {
    if (!onBoardingStoryboard_)
      onBoardingStoryboard_ = make<NSStoryboard>("OnBoarding");
    featuresOverlayVC_ = instantiateControllerOrFail<ReaderFeaturesOverlayViewController>(*onBoardingStoryboard_);
    featuresOverlayVC_->loadViewIfNeeded();
  }
  return featuresOverlayVC_;
}

void ReaderCoordinator::setOverlayActive(bool active)
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->setPanelsAccessibilityRolesHidden(active);
  if (auto host = viewForSplitview.lock())
    host->setAccessibilityRole(active ? NSAccessibilityRole() : NSAccessibilitySplitGroupRole);
  if (auto controller = bookViewController.lock())
    controller->setAccessibilityRolesHidden(active);
}

void ReaderCoordinator::hideOverlay()
{
  auto overlay = overlayView.lock();
  if (overlay && overlay->layer())
    overlay->layer()->setBackgroundFilters(std::nullopt);
  featuresOverlayVC()->removeFromParent();
  if (overlay) {
    for (const auto& subview : std::vector(overlay->subviews()))
      subview->removeFromSuperview();
    overlay->setHidden(true);
  }
  setOverlayActive(false);
}

void ReaderCoordinator::showOverlay(bool blurred)
{
  hideOverlay();
  setOverlayActive(true);
  auto overlay = overlayView.lock();
  if (!overlay)
    return;
  overlay->setHidden(false);
  if (blurred)
    overlay->setLayerUsesCoreImageFilters(true);
  overlay->setBackgroundColor(NSColor::colorWithCalibratedWhite(0, 0.8));
  if (!blurred)
    return;
  CIFilter blur("CIGaussianBlur");
  blur.setDefaults();
  blur.setValue(overlayBlurRadius, kCIInputRadiusKey);
  if (auto layer = overlay->layer()) {
    auto filters = layer->backgroundFilters().value_or(std::vector<CIFilter>{});
    filters.push_back(blur);
    layer->setBackgroundFilters(filters);
  }
}

void ReaderCoordinator::showReaderOverview()
{
  showOverlay(true);
  auto overlay = overlayView.lock();
  if (!overlay)
    return;
  const auto& overview = featuresOverlayVC();
  overview->populate(std::static_pointer_cast<ReaderCoordinator>(shared_from_this()), hasStudyQuestions());
  overview->view()->setFrame(overlay->frame());
  if (auto controller = bookViewController.lock()) {
    const auto& children = controller->children();
    if (std::find(children.begin(), children.end(), overview) == children.end())
      controller->addChild(overview);
  }
  overlay->addSubview(overview->view());
  addFullViewConstraints(overview->view(), overlay);
  announce(NSLocalizedString("Showing Reader Overview"));
}

void ReaderCoordinator::focusMenuButton()
{
  hideOverlay();
  auto button = menuButton.lock();
  auto window = button ? button->window() : nullptr;
  if (!window)
    return;
  window->makeKeyWindow();
  window->makeFirstResponder(button);
}

void ReaderCoordinator::installNudgeViewController(const std::shared_ptr<AskwynNudgeViewController>& viewController)
{
  auto controller = bookViewController.lock();
  if (!controller)
    return;
  askwynNudgeVC = viewController;
  if (!hasStudyQuestions())
    return;
  const auto& children = controller->children();
  if (std::find(children.begin(), children.end(), viewController) == children.end())
    controller->addChild(viewController);
  viewController->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (auto strip = askwynNudgeView.lock()) {
    strip->addSubview(viewController->view());
    addWidthConstraints(viewController->view(), strip);
    addTopConstraint(viewController->view(), strip);
  }
}

void ReaderCoordinator::showNudgeView(std::function<void()> completion)
{
  if (!hasStudyQuestions())
    return;
  auto height = askwynNudgeViewHeightConstraint.lock();
  if (height)
    height->setConstant(0);
  auto strip = askwynNudgeView.lock();
  if (!strip)
    return;
  strip->setHidden(false);
  coverMarginFoot(nudgeShownHeight);
  NSAnimationContext::runAnimationGroup(
      [height](NSAnimationContext& context) {
        context.setDuration(nudgeAnimationDuration);
        if (height)
          height->animator().setConstant(nudgeShownHeight);
      },
      [completion = std::move(completion)] {
        if (completion)
          completion();
      });
}

// The nudge lies over the foot of the page and of the margin beside it: the margin keeps
// its cards above it while it shows.
void ReaderCoordinator::coverMarginFoot(CGFloat height)
{
  if (bookPanelsCoordinator)
    bookPanelsCoordinator->gutterViewController()->setCoveredBottom(height);
}

bool ReaderCoordinator::hideNudgeView()
{
  auto strip = askwynNudgeView.lock();
  coverMarginFoot(0);
  if (!hasStudyQuestions()) {
    if (strip)
      strip->setHidden(true);
    return false;
  }
  if (!strip)
    return false;
  const bool wasVisible = !strip->isHidden();
  auto height = askwynNudgeViewHeightConstraint.lock();
  const std::weak_ptr<BasicView> weakStrip = strip;
  NSAnimationContext::runAnimationGroup(
      [height](NSAnimationContext& context) {
        context.setDuration(nudgeAnimationDuration);
        if (height)
          height->animator().setConstant(0);
      },
      [weakStrip] {
        if (auto hidden = weakStrip.lock())
          hidden->setHidden(true);
      });
  return wasVisible;
}
