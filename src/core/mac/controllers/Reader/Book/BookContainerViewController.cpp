#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/Timer.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/JQAppearance.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <charconv>

namespace {

constexpr double progressDelay = 1.0;
constexpr double initialPageDelay = 0.5;
constexpr double buttonAnimation = 0.5;
constexpr double repeatInterval = 0.5;
constexpr CGFloat hoverGrowth = 4;
constexpr CGFloat buttonInset = 12;
constexpr CGFloat sizerWidth = 6;
constexpr CGFloat progressSide = 40;

enum KeyCode : std::uint16_t { tab = 48, leftArrow = 123, rightArrow = 124 };

// The shortest text that reads back as the same number.
std::string shortest(double value)
{
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string backgroundHex(JQBookContentModeEnum mode)
{
  switch (mode) {
  case JQBookContentModeEnum::night:
    return "#2f2f38";
  case JQBookContentModeEnum::sepia:
    return "#e7dcd1";
  case JQBookContentModeEnum::cyan:
    return "#d8e8f0";
  default:
    return "#ffffff";
  }
}

} // namespace

BookContainerViewController::BookContainerViewController(const NSCoder& coder)
    : NSViewController(coder), timer_(std::make_shared<Timer>()), repeatTimer_(std::make_shared<Timer>()),
      buttonDropShadow_(std::make_shared<NSShadow>())
{
  // No key is held yet: the first held arrow starts the repeat timer.
  repeatTimer_->invalidate();
}

BookContainerViewController::~BookContainerViewController()
{
  timer_->invalidate();
  repeatTimer_->invalidate();
}

std::weak_ptr<BookContainerViewController> BookContainerViewController::weakSelf()
{
  return std::static_pointer_cast<BookContainerViewController>(shared_from_this());
}

// The viewer fills the view; the sizers lie along its side edges, "Previous" at the
// top and "Next" at the bottom, the progress in the middle.
void BookContainerViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 800, 600});
  auto contents = make<BasicView>(NSRect{0, 0, 800, 600});
  auto back = make<BasicButton>(NSRect{0, 0, baseButtonWidth, baseButtonHeight});
  auto forward = make<BasicButton>(NSRect{0, 0, baseButtonWidth, baseButtonHeight});
  auto progress = make<BasicView>(NSRect{});
  auto hiddenLeading = make<BasicView>(NSRect{});
  auto leading = make<BasicView>(NSRect{});
  auto trailing = make<BasicView>(NSRect{});
  for (const std::shared_ptr<NSView>& view : {std::static_pointer_cast<NSView>(contents),
                                              std::static_pointer_cast<NSView>(back),
                                              std::static_pointer_cast<NSView>(forward),
                                              std::static_pointer_cast<NSView>(progress),
                                              std::static_pointer_cast<NSView>(hiddenLeading),
                                              std::static_pointer_cast<NSView>(leading),
                                              std::static_pointer_cast<NSView>(trailing)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  const auto& root = theView_;
  auto contentsTop = contents->topAnchor().constraintEqualTo(root->topAnchor());
  auto contentsBottom = contents->bottomAnchor().constraintEqualTo(root->bottomAnchor());
  auto contentsLeading = contents->leadingAnchor().constraintEqualTo(root->leadingAnchor());
  auto contentsTrailing = contents->trailingAnchor().constraintEqualTo(root->trailingAnchor());
  auto backWidth = back->widthAnchor().constraintEqualToConstant(baseButtonWidth);
  auto backHeight = back->heightAnchor().constraintEqualToConstant(baseButtonHeight);
  auto forwardWidth = forward->widthAnchor().constraintEqualToConstant(baseButtonWidth);
  auto forwardHeight = forward->heightAnchor().constraintEqualToConstant(baseButtonHeight);
  auto progressWidth = progress->widthAnchor().constraintEqualToConstant(progressSide);
  auto progressHeight = progress->heightAnchor().constraintEqualToConstant(progressSide);
  NSLayoutConstraint::activate({
      contentsTop, contentsBottom, contentsLeading, contentsTrailing,
      back->topAnchor().constraintEqualTo(root->topAnchor(), buttonInset),
      back->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      backWidth, backHeight,
      forward->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -buttonInset),
      forward->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      forwardWidth, forwardHeight,
      progress->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      progress->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      progressWidth, progressHeight,
      hiddenLeading->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      hiddenLeading->topAnchor().constraintEqualTo(root->topAnchor()),
      hiddenLeading->widthAnchor().constraintEqualToConstant(0),
      hiddenLeading->heightAnchor().constraintEqualToConstant(0),
      leading->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      leading->topAnchor().constraintEqualTo(root->topAnchor()),
      leading->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      leading->widthAnchor().constraintEqualToConstant(sizerWidth),
      trailing->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      trailing->topAnchor().constraintEqualTo(root->topAnchor()),
      trailing->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      trailing->widthAnchor().constraintEqualToConstant(sizerWidth),
  });
  contentsView_ = contents;
  contentsViewTopConstraint_ = contentsTop;
  contentsViewBottomConstraint_ = contentsBottom;
  contentsViewLeadingConstraint_ = contentsLeading;
  contentsViewTrailingConstraint_ = contentsTrailing;
  backButton_ = back;
  backButtonWidthConstraint_ = backWidth;
  backButtonHeightConstraint_ = backHeight;
  forwardButton_ = forward;
  forwardButtonWidthConstraint_ = forwardWidth;
  forwardButtonHeightConstraint_ = forwardHeight;
  progressView_ = progress;
  progressViewWidthConstraint_ = progressWidth;
  progressViewHeightConstraint_ = progressHeight;
  hiddenLeadingSizerView_ = hiddenLeading;
  leadingSizerView_ = leading;
  trailingSizerView_ = trailing;
  setView(theView_);
}

void BookContainerViewController::viewDidLoad()
{
  assertMainThread("BookContainerViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  const auto back = backButton(), forward = forwardButton();
  const auto hiddenLeading = hiddenLeadingSizerView(), leading = leadingSizerView(),
             trailing = trailingSizerView();
  const auto top = contentsViewTopConstraint_.get(), bottom = contentsViewBottomConstraint_.get(),
             leadingInset = contentsViewLeadingConstraint_.get(),
             trailingInset = contentsViewTrailingConstraint_.get();
  if (!theView_ || !back || !forward || !hiddenLeading || !leading || !trailing || !top || !bottom || !leadingInset ||
      !trailingInset || !progressView())
    fatalError("BookContainerViewController: an outlet of the Book scene is not connected");

  theView_->setBackgroundColor(fromHex("#ffffff"));
  styleNavigationButtons(JQBookContentModeEnum::day);
  for (const auto& sizer : {hiddenLeading, leading, trailing})
    sizer->setBackgroundColor(NSColor::clear());
  initialPageLoaded.send(false);
  isRtoL_ = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  buttonDropShadow_->setShadowColor(NSColor::colorWithCalibratedRed(0, 0, 0, 0.2));
  buttonDropShadow_->setShadowOffset({0, 2});
  buttonDropShadow_->setShadowBlurRadius(2);
  for (const auto& [button, text] : {std::pair{forward, "Next Page"}, std::pair{back, "Previous Page"}}) {
    button->setToolTip(NSLocalizedString(text));
    button->setAccessibilityLabel(NSLocalizedString(text));
    button->setAccessibilityHelp(std::nullopt);
    button->setBordered(false);
    button->setCornerRadius(8);
    button->setImagePosition(NSCellImagePosition::imageLeft);
  }
  top->setConstant(0);
  bottom->setConstant(0);
  back->setHidden(true);
  forward->setHidden(true);
  leadingInset->setConstant(0);
  trailingInset->setConstant(0);
  progressIndicatorVC()->install(progressView(), std::nullopt, progressViewWidthConstraint_.get(),
                                 progressViewHeightConstraint_.get(), 1.0);
  for (const auto& sizer : {hiddenLeading, leading, trailing})
    sizer->setAccessibilityRole(NSAccessibilityRole());
  leading->setAcceptsFirst(true);
  trailing->setAcceptsFirst(true);
}

const std::shared_ptr<ProgressIndicatorViewController>& BookContainerViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    if (!commonStoryboard_)
      commonStoryboard_ = std::make_shared<NSStoryboard>("Common");
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(*commonStoryboard_);
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return progressIndicatorVC_;
}

void BookContainerViewController::viewWillLayout()
{
  NSViewController::viewWillLayout();
  if (const auto window = theView_ ? theView_->window() : nullptr)
    window->setAutorecalculatesKeyViewLoop(true);
}

void BookContainerViewController::viewWillAppear()
{
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->viewWillAppear();
}

void BookContainerViewController::viewDidAppear()
{
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->viewDidAppear();
}

void BookContainerViewController::viewWillDisappear()
{
  if (const auto coordinator = readerCoordinator_.lock())
    coordinator->dismissPopups();
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->viewWillDisappear();
}

void BookContainerViewController::viewDidDisappear()
{
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->viewDidDisappear();
}

void BookContainerViewController::populate(const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                                           const std::shared_ptr<BookViewModel>& bookViewModel,
                                           const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                           const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                           const std::shared_ptr<BookReaderDelegate>& bookReaderDelegate,
                                           const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                           const std::shared_ptr<BookState>& bookState,
                                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("BookContainerViewController.populate");
  loadViewIfNeeded();
  lexivaneBookVC_ = lexivaneBookVC;
  bookViewModel_ = bookViewModel;
  readerViewModel_ = readerViewModel;
  readerCoordinator_ = readerCoordinator;
  bookReaderDelegate_ = bookReaderDelegate;
  bookPanelsCoordinator_ = bookPanelsCoordinator;
  bookState_ = bookState;
  libraryCoordinator_ = libraryCoordinator;
  (void)startPrinting();
  initialPageLoaded.send(false);
  pageIsAtTop_ = false;
  pageIsAtBottom_ = false;
  if (lexivaneBookVC) {
    lexivaneBookVC->clearNavigationHistory(JQBookReaderProtocol::OnPageTurn{true});
    const bool isPdf = bookViewModel && bookViewModel->book()->contentKind() == JQContentKindEnum::pdf;
    lexivaneBookVC->clearNavigationHistory(JQBookReaderProtocol::OnScroll{!isPdf});
  }
  if (bookReaderDelegate && readerViewModel)
    readerViewModel->bindNavigationEvents(bookReaderDelegate->didNavigate(),
                                          bookReaderDelegate->onNavigationHistoryClearedRelay(),
                                          bookReaderDelegate->didScroll());
  updateNavigationButtons(readerViewModel ? readerViewModel->storedPaginated().value_or(false) : false);
  const auto weak = weakSelf();
  if (readerViewModel)
    readerViewModel->continuousScrollingIsOnDriver()
        .drive(weak, [](BookContainerViewController& self, bool isOn) { self.continuousScrollingChanged(isOn); })
        .disposed(disposeBag_);
  if (bookReaderDelegate)
    bindPageLoading(bookReaderDelegate);
  if (lexivaneBookVC)
    if (const auto appearance = lexivaneBookVC->appearance())
      appearance->setColor("#f4ed75", 8);
  if (bookReaderDelegate)
    bindViewerEvents(bookReaderDelegate);
  bindControls();
}

void BookContainerViewController::bindPageLoading(const std::shared_ptr<BookReaderDelegate>& delegate)
{
  const auto weak = weakSelf();
  delegate->didNavigate()
      .subscribe(weak, [](BookContainerViewController& self, const JQBookLocation&) {
        // The viewer tells where it arrived before it tells whether that is an end: an end
        // it now has pages past is one the reader has left (Previous at the book's end),
        // and its button would show over the text until that report.
        if (const auto viewer = self.lexivaneBookVC_.lock()) {
          self.pageIsAtTop_ = self.pageIsAtTop_ && !viewer->hasPreviousPage();
          self.pageIsAtBottom_ = self.pageIsAtBottom_ && !viewer->hasNextPage();
        }
        self.refreshNavigationButtons(false);
      })
      .disposed(disposeBag_);
  delegate->didStartLoadingPage()
      .asDriver(Driver<void>::empty())
      .drive(weak, [](BookContainerViewController& self) { self.pageLoadStarted(); })
      .disposed(disposeBag_);
  delegate->didFinishLoadingPage()
      .asDriver(Driver<void>::empty())
      .drive(weak, [](BookContainerViewController& self) { self.pageLoadEnded(); })
      .disposed(disposeBag_);
}

void BookContainerViewController::bindViewerEvents(const std::shared_ptr<BookReaderDelegate>& delegate)
{
  const auto weak = weakSelf();
  // The framework's own appearance object, edited in place before it is used.
  delegate->customizeAppearance()
      .subscribe([](const std::shared_ptr<JQAppearance>& appearance) {
        if (!appearance)
          return;
        appearance->setColor("#f4ed75", 8);
        appearance->setColor("#FFFFFF", 4);
        appearance->setColor("#FFFFFF", 5);
      })
      .disposed(disposeBag_);
  delegate->didScroll()
      .subscribe(weak, [](BookContainerViewController& self, const JQBookLocation&) {
        self.refreshNavigationButtonsAtTop();
      })
      .disposed(disposeBag_);
  delegate->didScrollToStart()
      .subscribe(weak,
                 [](BookContainerViewController& self, bool atStart) {
                   self.pageIsAtTop_ = atStart;
                   // Reaching the start shows both until the next scroll report there picks
                   // one; leaving it shows neither, or both stayed over the text mid-chapter.
                   self.refreshNavigationButtons(atStart && self.initialPageLoaded.value());
                 })
      .disposed(disposeBag_);
  delegate->didScrollToEnd()
      .subscribe(weak,
                 [](BookContainerViewController& self, const BookReaderDelegate::ScrollToEnd& end) {
                   self.pageIsAtBottom_ = std::get<0>(end);
                   self.refreshNavigationButtons(std::get<1>(end));
                 })
      .disposed(disposeBag_);
  delegate->pageLoadFailedRelay()
      .observeOn(MainScheduler::main())
      .subscribe(weak,
                 [](BookContainerViewController& self, const BookReaderDelegate::PageLoadFailure& failure) {
                   self.pageLoadFailed(std::get<0>(failure), std::get<1>(failure));
                 })
      .disposed(disposeBag_);
}

void BookContainerViewController::tearDown()
{
  assertMainThread("BookContainerViewController.tearDown");
  disposeBag_ = DisposeBag();
  lexivaneBookVC_.reset();
  bookViewModel_.reset();
  readerViewModel_.reset();
  readerCoordinator_.reset();
  navBarVC.reset();
  bookReaderDelegate_.reset();
}

void BookContainerViewController::applyAppearance(JQBookContentModeEnum mode)
{
  theView_->setBackgroundColor(fromHex(backgroundHex(mode)));
  styleNavigationButtons(mode);
  if (const auto viewer = lexivaneBookVC_.lock())
    viewer->refreshPlaceholder();
}

// The container owns its reader's print coordinator, made on the first request.
std::shared_ptr<PrintCoordinator> BookContainerViewController::startPrinting()
{
  const auto book = bookViewModel_.lock();
  const auto viewer = lexivaneBookVC_.lock();
  if (!book || !viewer)
    return nullptr;
  if (!printCoordinator_) {
    printCoordinator_ = std::make_shared<PrintCoordinator>(book, viewer, PrintCoordinator::PageLabels{});
    printCoordinator_->start();
  }
  return printCoordinator_;
}

void BookContainerViewController::setPageLabels(const PageLabels& labels)
{
  if (printCoordinator_)
    printCoordinator_->setPageLabels(labels);
}

void BookContainerViewController::updateSplitterStates(SplitterSizability leading, SplitterSizability trailing)
{
  leadingState_ = leading;
  trailingState_ = trailing;
  const auto leadingSizer = leadingSizerView(), trailingSizer = trailingSizerView(),
             hiddenLeading = hiddenLeadingSizerView();
  if (NSApplication::shared()->isFullKeyboardAccessEnabled()) {
    leadingSizer->setHidden(leading == SplitterSizability::none);
    trailingSizer->setHidden(trailing == SplitterSizability::none);
    hiddenLeading->setHidden(leadingSizer->isHidden());
  } else {
    for (const auto& sizer : {leadingSizer, trailingSizer, hiddenLeading})
      sizer->setHidden(true);
  }
}

void BookContainerViewController::beginScrollDrag(NSPoint point) { willBeginScrollDragging.send(point); }

void BookContainerViewController::sendScrollDragEvent(NSPoint point)
{
  didEndScrollDragging.send({point, theView_->frame().size});
  didBeginScrollDrag = false;
}

// Page buttons.

void BookContainerViewController::styleNavigationButtons(JQBookContentModeEnum mode)
{
  const bool dark = mode == JQBookContentModeEnum::night;
  const auto tint = fromHex(dark ? "#FFFFFF" : "#000000");
  const auto background = fromHex(dark ? "#343538" : "#FFFFFF");
  const auto font = NSFont::systemFont(13);
  for (const auto& [button, image, title] :
       {std::tuple{forwardButton(), "chevron_down_small", "Next"}, std::tuple{backButton(), "chevron_up_small", "Previous"}}) {
    button->setImage(tinted(NSImage::imageNamed(image), tint));
    button->setAttributedTitle(NSAttributedString(
        NSLocalizedString(title),
        {{NSAttributedString::Key::font, font}, {NSAttributedString::Key::foregroundColor, tint}}));
    button->setShadow(dark ? nullptr : buttonDropShadow_);
    button->setBackgroundColor(background);
    button->setBorderWidth(1);
    button->setBorderColor(tint);
  }
}

void BookContainerViewController::bindPageButton(const std::shared_ptr<BasicButton>& button,
                                                 const std::shared_ptr<NSLayoutConstraint>& width,
                                                 const std::shared_ptr<NSLayoutConstraint>& height, bool forward)
{
  const auto weak = weakSelf();
  subscriptions_.push_back(button->pressed().sink(weak, [forward](BookContainerViewController& self) {
    if (const auto bar = self.navBarVC.lock())
      forward ? bar->nextPage(true) : bar->previousPage();
  }));
  const std::weak_ptr<NSLayoutConstraint> weakWidth = width, weakHeight = height;
  const auto resize = [weakWidth, weakHeight](CGFloat growth) {
    if (const auto w = weakWidth.lock())
      w->setConstant(baseButtonWidth + growth);
    if (const auto h = weakHeight.lock())
      h->setConstant(baseButtonHeight + growth);
  };
  subscriptions_.push_back(button->enteredTrackingArea().sink([resize] { resize(hoverGrowth); }));
  subscriptions_.push_back(button->leftTrackingArea().sink([resize](NSPoint) { resize(0); }));
  button->trackMouseForDelegate();
}

void BookContainerViewController::bindControls()
{
  subscriptions_.clear();
  bindPageButton(backButton(), backButtonWidthConstraint(), backButtonHeightConstraint(), false);
  bindPageButton(forwardButton(), forwardButtonWidthConstraint(), forwardButtonHeightConstraint(), true);

  const auto hiddenLeading = hiddenLeadingSizerView(), leading = leadingSizerView(), trailing = trailingSizerView();
  const auto focusColour = [](const std::weak_ptr<BasicView>& sizer) {
    return [sizer](bool focused) {
      if (const auto view = sizer.lock())
        view->setBackgroundColor(focused ? fromHex("#0093C4") : NSColor::clear());
    };
  };
  subscriptions_.push_back(
      Observable<bool>::merge(hiddenLeading->focusChange(), leading->focusChange()).sink(focusColour(leading)));
  subscriptions_.push_back(trailing->focusChange().sink(focusColour(trailing)));

  const auto weak = weakSelf();
  hiddenLeading->setOverrideArrowHandling(true);
  leading->setOverrideArrowHandling(true);
  trailing->setOverrideArrowHandling(true);
  const auto arrows = [&](const Observable<bool>& presses, bool isLeading, bool left) {
    subscriptions_.push_back(presses.sink(weak, [isLeading, left](BookContainerViewController& self, bool isRepeat) {
      left ? self.sizerLeftArrowPressed(isLeading, isRepeat) : self.sizerRightArrowPressed(isLeading, isRepeat);
    }));
  };
  arrows(Observable<bool>::merge(hiddenLeading->leftArrowPressed(), leading->leftArrowPressed()), true, true);
  arrows(Observable<bool>::merge(hiddenLeading->rightArrowPressed(), leading->rightArrowPressed()), true, false);
  arrows(trailing->leftArrowPressed(), false, true);
  arrows(trailing->rightArrowPressed(), false, false);
}

void BookContainerViewController::updateNavigationButtons(bool isPaginated)
{
  isPaginated_ = isPaginated;
  if (isPaginated) {
    backButton()->setHidden(true);
    forwardButton()->setHidden(true);
  }
  if (const auto bar = navBarVC.lock())
    bar->isPaginated = isPaginated;
}

void BookContainerViewController::refreshNavigationButtons(bool showBoth)
{
  const auto viewer = lexivaneBookVC_.lock();
  const auto book = bookViewModel_.lock();
  if (!viewer || !book)
    return;
  if (book->book()->contentKind() == JQContentKindEnum::epub)
    showNavigationButtonsAnimated(showBoth);
  else
    hideNavigationButtons();
}

void BookContainerViewController::showNavigationButtonsAnimated(bool showBoth)
{
  const auto viewer = lexivaneBookVC_.lock();
  const auto hidden = [&](bool atEdge, bool (ViewerBookViewController::*hasPage)() const) {
    if (isPaginated_)
      return true;
    if (showBoth)
      return false;
    if (!atEdge || !viewer)
      return true;
    return !((*viewer).*hasPage)();
  };
  const bool backHidden = hidden(pageIsAtTop_, &ViewerBookViewController::hasPreviousPage);
  const bool forwardHidden = hidden(pageIsAtBottom_, &ViewerBookViewController::hasNextPage);
  contentsViewTopConstraint_->setConstant(0);
  contentsViewBottomConstraint_->setConstant(0);
  const std::weak_ptr<BasicButton> back = backButton(), forward = forwardButton();
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(buttonAnimation);
        backButton()->animator().setHidden(backHidden);
        forwardButton()->animator().setHidden(forwardHidden);
      },
      [back, forward, backHidden, forwardHidden] {
        if (const auto button = back.lock())
          button->setHidden(backHidden);
        if (const auto button = forward.lock())
          button->setHidden(forwardHidden);
      });
}

void BookContainerViewController::hideNavigationButtons()
{
  backButton()->setHidden(true);
  forwardButton()->setHidden(true);
  contentsViewTopConstraint_->setConstant(0);
  contentsViewBottomConstraint_->setConstant(0);
}

void BookContainerViewController::refreshNavigationButtonsAtTop()
{
  if (initialPageLoaded.value() && pageIsAtTop_)
    refreshNavigationButtons(false);
}

// Keys.

void BookContainerViewController::keyDown(const NSEvent& event)
{
  switch (event.keyCode()) {
  case KeyCode::tab:
    if (const auto window = theView_->window()) {
      window->becomeKeyWindow();
      const std::any sender = weakSelf();
      if (event.modifierFlags().contains(NSEventModifierFlags::shift))
        window->selectPreviousKeyView(sender);
      else
        window->selectNextKeyView(sender);
      return;
    }
    break;
  case KeyCode::rightArrow:
    keyNextPage();
    return;
  case KeyCode::leftArrow:
    keyPreviousPage();
    return;
  default:
    break;
  }
  NSViewController::keyDown(event);
}

void BookContainerViewController::keyNextPage()
{
  if (const auto bar = navBarVC.lock())
    bar->nextPage(false);
}

void BookContainerViewController::keyPreviousPage()
{
  if (const auto bar = navBarVC.lock())
    bar->previousPage();
}

// Keyboard sizers.

void BookContainerViewController::sizerLeftArrowPressed(bool leading, bool isRepeat)
{
  sizerArrowPressed(leading, true, isRepeat);
}

void BookContainerViewController::sizerRightArrowPressed(bool leading, bool isRepeat)
{
  sizerArrowPressed(leading, false, isRepeat);
}

// A held key steps 1 point for the first half second, then twice as far every half
// second; its release steps 1 more.
void BookContainerViewController::sizerArrowPressed(bool leading, bool leftArrow, bool isRepeat)
{
  CGFloat step = 1;
  if (isRepeat) {
    if (!repeatTimer_->isValid()) {
      const auto weak = weakSelf();
      repeatTimer_ = Timer::scheduledTimer(repeatInterval, true, [weak](Timer&) {
        if (const auto self = weak.lock())
          self->incrementValue();
      });
    }
    step = increment_;
  } else {
    increment_ = 1;
    repeatTimer_->invalidate();
  }
  if (!resizePanel(leading != isRtoL_, leftArrow, step))
    NSBeep();
}

void BookContainerViewController::incrementValue() { increment_ *= 2; }

bool BookContainerViewController::resizePanel(bool leading, bool leftArrow, CGFloat step)
{
  const auto state = leading ? leadingState_ : trailingState_;
  if (state == SplitterSizability::none)
    return false;
  const auto panels = bookPanelsCoordinator_.lock();
  return panels && panels->resizePanel(leading, leftArrow, step);
}

// Page loading.

void BookContainerViewController::continuousScrollingChanged(bool isOn)
{
  refreshNavigationButtons(false);
  if (progressIndicatorVC()->parentView()) {
    progressIndicatorVC()->setVisible(false);
    progressIndicatorVC()->stopAnimating();
  }
  showPageToast_ = isOn;
}

void BookContainerViewController::pageLoadStarted()
{
  pageIsAtTop_ = false;
  pageIsAtBottom_ = false;
  refreshNavigationButtons(false);
  beginDate_ = MainScheduler::main().now();
  startProgressTimer();
}

void BookContainerViewController::startProgressTimer()
{
  timer_->invalidate();
  if (showPageToast_)
    return;
  const auto weak = weakSelf();
  timer_ = Timer::scheduledTimer(progressDelay, false, [weak](Timer&) {
    if (const auto self = weak.lock())
      self->showProgressIfStillLoading();
  });
}

void BookContainerViewController::showProgressIfStillLoading()
{
  timer_->invalidate();
  if (!showPageToast_)
    progressIndicatorVC()->showProgress(true);
}

void BookContainerViewController::hideProgress()
{
  timer_->invalidate();
  if (!showPageToast_ && progressIndicatorVC()->parentView()) {
    progressIndicatorVC()->setVisible(false);
    progressIndicatorVC()->stopAnimating();
  }
}

void BookContainerViewController::pageLoadEnded()
{
  hideProgress();
  if (!initialPageLoaded.value()) {
    // Held strongly so the first page counts even when the reader goes meanwhile.
    const auto self = std::static_pointer_cast<BookContainerViewController>(shared_from_this());
    DispatchQueue::main().asyncAfter(initialPageDelay, [self] { self->initialPageLoaded.send(true); });
  }
  if (beginDate_) {
    const auto elapsed = MainScheduler::main().now() - *beginDate_;
    const auto book = bookViewModel_.lock();
    logEvent(AnalyticsEvent::page_load_avg_speed,
             {{"page_speed", shortest(elapsed)}, {"zpid", book ? book->book()->id() : std::string("nil")}});
    beginDate_.reset();
  }
  if (!defaultSizeSet_) {
    defaultSizeSet_ = true;
    setDefaultSizeState();
  }
}

void BookContainerViewController::setDefaultSizeState()
{
  const auto readerViewModel = readerViewModel_.lock();
  if (!readerViewModel) {
    logDebug("BookContainerViewController:setDefaultSizeState - no readerViewModel");
    return;
  }
  const auto& viewer = readerViewModel->navigationProtocol;
  const auto state = bookState_.lock();
  bool applied = false;
  if (viewer->canScale() && state)
    if (const auto scale = state->getBookScale(); scale && *scale > 0) {
      viewer->setScale(*scale);
      applied = true;
    }
  if (viewer->canFitToWidth() && state && state->getFitWidth().value_or(false)) {
    readerViewModel->fitToWidth();
    applied = true;
  }
  if (viewer->canFitToHeight() && state && state->getFitHeight().value_or(false)) {
    readerViewModel->fitToHeight();
    return;
  }
  if (!applied && viewer->canFitToHeight())
    readerViewModel->fitToHeight();
}

void BookContainerViewController::pageLoadFailed(const JQBookLocation& location, const std::string& error)
{
  logDebug("Page failed to load " + location.getCFI() + " " + error);
  const auto title = NSLocalizedString("Page load failed");
  const auto book = bookViewModel_.lock();
  const auto label = book ? book->book()->pageLabel(location) : std::string();
  // A book without page labels has no label to name.
  const auto message = label.empty() ? NSLocalizedString("The page failed to load")
                                     : String::format(NSLocalizedString("Page %@ failed to load"), label);
  presentError(title, message);
}
