#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/EmptyShelfTexts.h"
#include "core/mac/controllers/Home Redesign/Shelfs/NullLibraryViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/ui/views/Placed.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"

namespace {

// The header's own height, from the top of the title to where the inner area's
// distance is measured.
constexpr CGFloat headerHeight = 48;

Task<> openAddress(LocationsClient::Endpoint endpoint)
{
  const auto address = co_await endpoint();
  if (const auto url = address ? URL::parse(*address) : std::nullopt)
    NSWorkspace::shared().open(*url);
}

} // namespace

BookListViewController::BookListViewController(const NSCoder& coder) : NSViewController(coder) {}

BookListViewController::~BookListViewController()
{
  if (enteredFullScreenObserver_)
    NotificationCenter::defaultCenter().removeObserver(*enteredFullScreenObserver_);
}

std::shared_ptr<BookListViewController> BookListViewController::self()
{
  return std::static_pointer_cast<BookListViewController>(shared_from_this());
}

std::weak_ptr<BookListViewController> BookListViewController::weakSelf() { return self(); }

void BookListViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 1000, 700});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 1000, 700});
  auto clip = make<BasicClipView>(NSRect{0, 0, 1000, 700});
  scroll->setContentView(clip);
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  // Flipped: the page's top is at the document's origin.
  auto content = make<FlippedBasicView>(NSRect{0, 0, 1000, 700});
  scroll->setDocumentView(content);
  root->addSubview(scroll);
  addFullViewConstraints(scroll, root);

  auto banner = placed(content, make<BasicView>(NSRect{0, 0, 960, bannerHeight}));
  auto header = placed(content, BasicTextField::label({0, 0, 400, 24}));
  auto count = placed(content, BasicTextField::label({0, 0, 400, 24}));
  auto store = placed(content, make<ButtonWithImageSpace>(NSRect{0, 0, 120, 36}));
  auto inner = placed(content, make<BasicView>(NSRect{0, 0, 1000, emptyHeight}));
  auto bannerH = banner->heightAnchor().constraintEqualToConstant(bannerHeight);
  auto headerTopC = header->topAnchor().constraintEqualTo(content->topAnchor(), headerTop);
  auto storeW = store->widthAnchor().constraintEqualToConstant(120);
  auto innerTop = inner->topAnchor().constraintEqualTo(header->bottomAnchor(), emptyTop);
  auto innerH = inner->heightAnchor().constraintEqualToConstant(emptyHeight);
  NSLayoutConstraint::activate({
      banner->topAnchor().constraintEqualTo(content->topAnchor()),
      banner->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
      banner->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
      bannerH,
      headerTopC,
      header->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
      header->heightAnchor().constraintEqualToConstant(headerHeight),
      header->trailingAnchor().constraintEqualTo(store->leadingAnchor(), -16),
      count->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      count->topAnchor().constraintEqualTo(header->bottomAnchor(), 6),
      count->widthAnchor().constraintEqualToConstant(300),
      store->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -20),
      store->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      storeW,
      store->heightAnchor().constraintEqualToConstant(36),
      innerTop,
      inner->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
      inner->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
      innerH,
  });
  setView(root);
  theView_ = root;
  scrollView_ = scroll;
  clipView_ = clip;
  contentView_ = content;
  onboardingView_ = banner;
  onBoardingHeight_ = bannerH;
  headerLabel_ = header;
  headerLabelTop_ = headerTopC;
  descriptionLabel_ = count;
  storeButton_ = store;
  storeButtonWidth_ = storeW;
  innerContentView_ = inner;
  innerContentTop_ = innerTop;
  innerContentHeight_ = innerH;
}

void BookListViewController::viewDidLoad()
{
  assertMainThread("BookListViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  contentView()->setBackgroundColor(paletteTOCBackground());
  const auto store = storeButton();
  ButtonWithImageSpace::Setup setup;
  setup.title = NSLocalizedString("Store");
  setup.textColor = paletteBrightText();
  setup.mouseOverTextColor = paletteAllOnes();
  setup.font = NSFont::systemFont(14);
  setup.toolTip = NSLocalizedString("Visit our online store");
  setup.maxRows = 1;
  setup.imageSpacing = 12;
  setup.horizontalBorder = 0;
  setup.backgroundColor = paletteTOCBackground();
  setup.mouseOverBackgroundColor = paletteBrandSecondary();
  setup.centered = true;
  setup.trailing = false;
  setup.imageHugsTitle = true;
  setup.image = NSImage::imageNamed("IconsMiscellaneoustag");
  setup.imageColor = paletteBrightText();
  setup.mouseOverImageColor = paletteAllOnes();
  setup.circleOnMouseOver = false;
  setup.isBigButton = false;
  store->setup(setup);
  storeButtonWidth_->setConstant(store->titleWidth() + 20);
  scrollView()->setAcceptsFirst(false);
  headerLabel()->setAcceptsFirst(false);
  descriptionLabel()->setAcceptsFirst(false);
  fitDocument();
}

NSStoryboard& BookListViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = std::make_shared<NSStoryboard>("Home");
  return *homeStoryboard_;
}

NSStoryboard& BookListViewController::libraryStoryboard()
{
  if (!libraryStoryboard_)
    libraryStoryboard_ = std::make_shared<NSStoryboard>("Library");
  return *libraryStoryboard_;
}

void BookListViewController::setUpHeader(const std::optional<std::string>& groupName,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<UserState>& userState,
                                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator)
{
  assertMainThread("BookListViewController.setUpHeader");
  loadViewIfNeeded();
  libraryCoordinator_ = libraryCoordinator;
  userState_ = userState;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  groupName_ = groupName;
  myLibrary_ = !groupName;
  const auto title = groupName ? *groupName : NSLocalizedString("My Library");
  const auto header = headerLabel();
  header->setAttributedStringValue(NSAttributedString(title, {
                                                                 {NSAttributedString::Key::foregroundColor,
                                                                  paletteBrightText()},
                                                                 {NSAttributedString::Key::font,
                                                                  NSFont::systemFont(32)},
                                                             }));
  header->setAccessibilityRole(NSLocalizedString("heading level 1"));
  header->setAccessibilityLabel(header->stringValue());
  descriptionLabel()->setHidden(true);
  subscriptions_.clear();
  bindHeaderButtons();
  observeBookList();
  storeButton()->setHidden(!(libraryCoordinator && libraryCoordinator->shopNowEnabled));
}

void BookListViewController::bindHeaderButtons()
{
  storeButton()
      ->pressed()
      .sink(weakSelf(),
            [](BookListViewController& self) {
              const auto library = self.libraryCoordinator_.lock();
              if (!library)
                return;
              library->closeInfoPanel(true, true);
              spawn([](std::shared_ptr<LibraryCoordinator> library) -> Task<> { co_await library->showStore(false); },
                    library);
            })
      .store(subscriptions_);
}

void BookListViewController::observeBookList()
{
  const auto library = libraryCoordinator_.lock();
  if (!library)
    return;
  const auto& source = groupName_ ? library->favoritesBooklist : library->unfilteredBooklist;
  source.asObservable()
      .sink(weakSelf(), [](BookListViewController& self,
                           const std::optional<LibraryCoordinator::BookList>& books) { self.handleBookList(books); })
      .store(subscriptions_);
}

void BookListViewController::handleBookList(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books)
{
  const auto count = books ? books->size() : 0;
  const auto description = descriptionLabel();
  if (count == 0) {
    description->setHidden(true);
    showNullLibrary(!groupName_);
    return;
  }
  description->setStringValue(count == 1 ? NSLocalizedString("1 Title")
                                         : String::format(NSLocalizedString("%d Titles"), static_cast<int>(count)));
  description->setHidden(false);
  if (!appkitLibraryVC_ || currentSubViewController_ != appkitLibraryVC_)
    showBookGrid();
}

void BookListViewController::showNullLibrary(bool myLibrary)
{
  hideOnboarding();
  descriptionLabel()->setHidden(true);
  innerContentTop_->setConstant(emptyTop);
  innerScrollView_.reset();
  innerContentView()->setBackgroundColor(paletteTOCBackground());
  if (!nullLibraryViewController_) {
    nullLibraryViewController_ = instantiateControllerOrFail<NullLibraryViewController>(libraryStoryboard());
    nullLibraryViewController_->loadViewIfNeeded();
    const auto library = libraryCoordinator_.lock();
    nullLibraryViewController_->configure(myLibrary, library && library->shopNowEnabled);
    bindNullLibrary();
  }
  currentSubViewController_ =
      embedChildViewController(nullLibraryViewController_, self(), innerContentView(), currentSubViewController_);
  innerContentHeight_->setConstant(emptyHeight);
  fitDocument();
  scrollToTop();
  const std::weak_ptr<NullLibraryViewController> screen = nullLibraryViewController_;
  DispatchQueue::main().asyncAfter(focusDelay, [screen] {
    if (const auto strong = screen.lock())
      strong->focusTopButton();
  });
}

void BookListViewController::bindNullLibrary()
{
  nullLibraryViewController_->topPressed()
      .sink(weakSelf(), [](BookListViewController& self) { spawn(&BookListViewController::openSupportPage, self.weakSelf()); })
      .store(subscriptions_);
  nullLibraryViewController_->bottomPressed()
      .sink(weakSelf(), [](BookListViewController& self) { spawn(&BookListViewController::openStorePage, self.weakSelf()); })
      .store(subscriptions_);
}

void BookListViewController::showBookGrid()
{
  descriptionLabel()->setHidden(false);
  innerContentTop_->setConstant(gridTop);
  innerContentHeight_->setConstant(scrollView()->frame().height());
  fitDocument();
  scrollToTop();
  if (!appkitLibraryVC_) {
    appkitLibraryVC_ = instantiateControllerOrFail<AppkitLibraryViewController>(homeStoryboard());
    appkitLibraryVC_->loadViewIfNeeded();
    appkitLibraryVC_->configure(groupName_, libraryCoordinator_.lock(), bookOptionsMenuCoordinator_.lock(),
                                self());
    if (const auto inner = appkitLibraryVC_->cardsScrollView())
      inner->outerScrollView = scrollView();
  }
  innerScrollView_ = appkitLibraryVC_->cardsScrollView();
  currentSubViewController_ =
      embedChildViewController(appkitLibraryVC_, self(), innerContentView(), currentSubViewController_);
  showOnboardingIfNeeded();
}

void BookListViewController::setSelectedIndexPath(const std::optional<IndexPath>& indexPath)
{
  selectedIndexPath_ = indexPath;
}

void BookListViewController::selectPreviousBook()
{
  if (!groupName_ || !selectedIndexPath_)
    return;
  const auto item = selectedIndexPath_->item();
  selectedIndexPath_ = IndexPath(item > 0 ? item - 1 : 0, selectedIndexPath_->section());
  restoreSelection();
}

void BookListViewController::restoreSelection()
{
  if (!groupName_ || !selectedIndexPath_ || !appkitLibraryVC_)
    return;
  appkitLibraryVC_->selectBook(selectedIndexPath_);
}

// The banner

OnBoardingViewController& BookListViewController::onBoarding()
{
  if (!onBoardingVC_) {
    onBoardingVC_ = instantiateControllerOrFail<OnBoardingViewController>(homeStoryboard());
    onBoardingVC_->loadViewIfNeeded();
    if (myLibrary_)
      onBoardingVC_->configure(
          NSImage::imageNamed("book_icon_new"), NSLocalizedString(EmptyShelfTexts::libraryTitle),
          NSLocalizedString("All items added to your account show up here. Missing something you expected? "
                            "Double-check the e-mail address associated with your Tovarin account."),
          NSLocalizedString("LearnMore"), 0, NSLocalizedString("Go to our library help page in your browser"));
    else
      onBoardingVC_->configure(
          NSImage::imageNamed("heart_icon"), NSLocalizedString(EmptyShelfTexts::favoritesTitle),
          NSLocalizedString(EmptyShelfTexts::favoritesDescription),
          NSLocalizedString("View FAQs"), 0,
          NSLocalizedString("Go to our frequently asked questions page in your browser"));
  }
  return *onBoardingVC_;
}

void BookListViewController::showOnboardingIfNeeded()
{
  const auto user = userState_.lock();
  if (user && ((myLibrary_ && user->hasUserSeen11_0_LibraryOnBoarding.value()) ||
               user->hasUserSeen11_0_FavoritesOnBoarding.value())) {
    hideOnboarding();
    return;
  }
  onBoardingHeight_->setConstant(bannerHeight);
  headerLabelTop_->setConstant(bannerHeight + headerBelowBanner);
  const auto banner = onboardingView();
  banner->setHidden(false);
  bindOnboarding();
  banner->setAlphaValue(1.0);
  onBoardingSubViewController_ =
      embedChildViewController(onBoardingVC_, self(), banner, onBoardingSubViewController_);
  fitDocument();
}

void BookListViewController::hideOnboarding()
{
  onBoardingSubscriptions_.clear();
  const auto banner = onboardingView();
  banner->setHidden(true);
  const auto subviews = banner->subviews();
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  onBoardingHeight_->setConstant(bannerHeight);
  headerLabelTop_->setConstant(headerTop);
  fitDocument();
}

void BookListViewController::bindOnboarding()
{
  onBoardingSubscriptions_.clear();
  auto& banner = onBoarding();
  const auto weak = weakSelf();
  banner.closePressed()
      .sink(weak,
            [](BookListViewController& self) {
              if (const auto user = self.userState_.lock()) {
                if (self.myLibrary_)
                  user->hasUserSeen11_0_LibraryOnBoarding = true;
                else
                  user->hasUserSeen11_0_FavoritesOnBoarding = true;
              }
              self.dismissOnboarding();
            })
      .store(onBoardingSubscriptions_);
  banner.buttonPressed()
      .sink(weak, [](BookListViewController& self) { spawn(&BookListViewController::openSupportPage, self.weakSelf()); })
      .store(onBoardingSubscriptions_);
  banner.focusChange()
      .sink(weak,
            [](BookListViewController& self, bool focused) {
              if (focused)
                self.scrollToTop();
            })
      .store(onBoardingSubscriptions_);
  banner.calculatedHeight()
      .sink(weak,
            [](BookListViewController& self, CGFloat height) {
              if (self.onboardingView()->isHidden())
                return;
              self.onBoardingHeight_->setConstant(height);
              self.headerLabelTop_->setConstant(height + headerBelowBanner);
              self.fitDocument();
            })
      .store(onBoardingSubscriptions_);
}

void BookListViewController::dismissOnboarding()
{
  onBoardingSubscriptions_.clear();
  const auto banner = onboardingView();
  banner->setHidden(true);
  const auto subviews = banner->subviews();
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  const auto top = headerLabelTop_.get();
  const auto weak = weakSelf();
  NSAnimationContext::runAnimationGroup(
      [top](NSAnimationContext& context) {
        context.setDuration(headerSlideDuration);
        top->animator().setConstant(headerTop);
      },
      [weak] {
        if (const auto self = weak.lock())
          self->fitDocument();
      });
}

// Layout and scrolling

void BookListViewController::fitDocument()
{
  const auto content = contentView();
  const auto clip = clipView();
  if (!content || !clip)
    return;
  const CGFloat height = headerLabelTop_->constant() + headerHeight + innerContentTop_->constant() +
                         innerContentHeight_->constant();
  content->setFrameSize({clip->bounds().width(), height});
}

void BookListViewController::viewDidLayout()
{
  NSViewController::viewDidLayout();
  if (innerContentTop_->constant() != gridTop)
    innerContentHeight_->setConstant(emptyHeight);
  else if (const CGFloat height = scrollView()->frame().height(); innerContentHeight_->constant() != height)
    innerContentHeight_->setConstant(height);
  fitDocument();
}

void BookListViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  const auto window = view()->window();
  if (!window)
    return;
  if (enteredFullScreenObserver_)
    NotificationCenter::defaultCenter().removeObserver(*enteredFullScreenObserver_);
  const auto weak = weakSelf();
  enteredFullScreenObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSWindow::didEnterFullScreenNotification), window, [weak](const Notification&) {
        if (const auto self = weak.lock())
          self->viewDidLayout();
      });
}

void BookListViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  if (enteredFullScreenObserver_)
    NotificationCenter::defaultCenter().removeObserver(*enteredFullScreenObserver_);
  enteredFullScreenObserver_.reset();
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void BookListViewController::scrollToTop()
{
  if (const auto content = contentView())
    content->scroll({0, 0});
}

void BookListViewController::scrollWheel(const NSEvent& event)
{
  // A scroll view at its end passes the event up the responder chain, which leads back
  // here: nothing on the page can take it then.
  if (passingWheel_)
    return;
  const auto inner = innerScrollView();
  if (!inner)
    return;
  passingWheel_ = true;
  const auto clip = clipView();
  const CGFloat range = clip->documentRect().height() - clip->bounds().height();
  if (clip->bounds().origin.y >= range)
    inner->scrollWheel(event);
  else if (event.scrollingDeltaY() < 0 || event.momentumPhase() != NSEventPhase::none)
    scrollView()->scrollWheel(event);
  passingWheel_ = false;
}

// Pages in the browser

Task<> BookListViewController::openSupportPage(std::weak_ptr<BookListViewController> weakSelf)
{
  const auto self = weakSelf.lock();
  if (!self)
    co_return;
  const auto& locations = self->locations_();
  auto opening = openAddress(self->myLibrary_ ? locations.getLibrarySupportUrl : locations.getFavoritesSupportUrl);
  co_await opening;
}

Task<> BookListViewController::openStorePage(std::weak_ptr<BookListViewController> weakSelf)
{
  const auto self = weakSelf.lock();
  if (!self)
    co_return;
  auto opening = openAddress(self->locations_().getStoreMainUrl);
  co_await opening;
}
