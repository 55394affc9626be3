#include "core/mac/controllers/Home Redesign/Home/HomeViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksViewController.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingViewController.h"
#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/controllers/StackViewController.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"

#include <vector>

HomeViewController::HomeViewController(const NSCoder& coder) : NSViewController(coder) {}

HomeViewController::~HomeViewController()
{
  if (liveScrollObserver_)
    NotificationCenter::defaultCenter().removeObserver(*liveScrollObserver_);
}

std::weak_ptr<HomeViewController> HomeViewController::weakSelf()
{
  return std::static_pointer_cast<HomeViewController>(shared_from_this());
}

NSStoryboard& HomeViewController::homeStoryboard()
{
  if (!homeStoryboard_)
    homeStoryboard_ = make<NSStoryboard>("Home");
  return *homeStoryboard_;
}

NSStoryboard& HomeViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

namespace {

// A section's scene gives it its height, as the storyboard's constraint on its root
// does; the stack only places sections one under the other.
template <class Controller>
Controller& madeOnce(std::shared_ptr<Controller>& slot, NSStoryboard& storyboard)
{
  if (!slot) {
    slot = instantiateControllerOrFail<Controller>(storyboard);
    slot->loadViewIfNeeded();
    const auto view = slot->view();
    view->heightAnchor().constraintEqualToConstant(view->frame().height())->setActive(true);
  }
  return *slot;
}

// The height constraint madeOnce gave the section, for sections whose height follows
// their width.
std::shared_ptr<NSLayoutConstraint> sectionHeight(NSViewController& section)
{
  const auto view = section.view();
  std::shared_ptr<NSLayoutConstraint> found;
  for (const auto& constraint : view->constraints())
    if (constraint->firstItem() == view && constraint->firstAttribute() == NSLayoutAttribute::height &&
        !constraint->secondItem())
      found = constraint;
  return found;
}

} // namespace

OnBoardingViewController& HomeViewController::onBoardingVC()
{
  if (!onBoardingVC_) {
    madeOnce(onBoardingVC_, homeStoryboard());
    // The banner's height follows its texts at its width.
    onBoardingHeight_ = sectionHeight(*onBoardingVC_);
    onBoardingVC_->calculatedHeight()
        .sink([weak = std::weak_ptr<NSLayoutConstraint>(onBoardingHeight_)](CGFloat height) {
          if (const auto constraint = weak.lock())
            constraint->setConstant(height);
        })
        .store(sectionHeightSubscriptions_);
    onBoardingVC_->configure(
        NSImage::imageNamed("home_icon"), String::format(NSLocalizedString("Welcome to %@!"), appBrand_),
        NSLocalizedString("Use your dashboard to quickly access your content, add new items to your library, jump "
                          "back into your last study session, and more!"),
        NSLocalizedString("View FAQs"), 33.0,
        NSLocalizedString("Go to our frequently asked questions page in your browser"));
    bindSectionOnceBound(onBoardingVC_);
  }
  return *onBoardingVC_;
}

RecentActivityViewController& HomeViewController::recentActivityVC()
{
  if (!recentActivityVC_) {
    madeOnce(recentActivityVC_, homeStoryboard());
    // The row grows when its second card goes under the first.
    recentActivityVC_->calculatedHeight()
        .sink([weak = std::weak_ptr<NSLayoutConstraint>(sectionHeight(*recentActivityVC_))](CGFloat height) {
          if (const auto constraint = weak.lock())
            constraint->setConstant(height);
        })
        .store(sectionHeightSubscriptions_);
    bindSectionOnceBound(recentActivityVC_);
  }
  return *recentActivityVC_;
}

// A section is made when the page first shows it: the ones this edition or this account
// never shows are never built.
template <class Controller>
Controller& HomeViewController::section(std::shared_ptr<Controller>& slot)
{
  if (!slot) {
    madeOnce(slot, homeStoryboard());
    bindSectionOnceBound(slot);
  }
  return *slot;
}
FeatureBlocksViewController& HomeViewController::featureBlocksVC() { return section(featureBlocksVC_); }
FeatureBlocksViewController& HomeViewController::featureBlocksVC2() { return section(featureBlocksVC2_); }
FeatureSideBlockViewController& HomeViewController::featureSideBlockVC() { return section(featureSideBlockVC_); }
BannerViewController& HomeViewController::storeBannerViewController() { return section(storeBannerViewController_); }
BannerViewController& HomeViewController::exploreBannerViewController()
{
  return section(exploreBannerViewController_);
}

void HomeViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{0, 0, 1000, 720});
  setView(theView_);
}

void HomeViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
}

void HomeViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  startObservingScroll();
}

void HomeViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  stopObservingScroll();
  if (const auto library = libraryCoordinator_.lock())
    library->selectBook(nullptr, std::nullopt);
}

void HomeViewController::configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                   const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                                   const std::shared_ptr<UserState>& userState, const std::string& appBrand,
                                   bool askwynEnabled,
                                   const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator)
{
  assertMainThread("HomeViewController.configure");
  libraryCoordinator_ = libraryCoordinator;
  libraryViewModel_ = libraryViewModel;
  userState_ = userState;
  appBrand_ = appBrand;
  askwynEnabled_ = askwynEnabled;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  subscriptions_.clear();
  // The bindings hand over their current values at once; the page those values make is
  // laid out once, below.
  configuring_ = true;
  bindLibrary();
  bindOnboarding();
  bindSections();
  configuring_ = false;
  applyLibraryState();
  buildPage();
  recentActivityVC().configure(libraryViewModel, libraryCoordinator, bookOptionsMenuCoordinator);
}

void HomeViewController::bindLibrary()
{
  const auto model = libraryViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (!model || !library)
    return;
  // The latest of both: each delivers its current value at once.
  // A published value reaches its subscribers before it is stored: keep what arrives.
  model->hasExplore.publisher()
      .sink(weakSelf(),
            [](HomeViewController& self, bool hasExplore) {
              self.latestHasExplore_ = hasExplore;
              self.libraryChanged();
            })
      .store(subscriptions_);
  library->unfilteredBooklist
      .sink(weakSelf(),
            [](HomeViewController& self, const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books) {
              self.latestBookCount_ = books ? books->size() : 0;
              self.libraryChanged();
            })
      .store(subscriptions_);
}

void HomeViewController::libraryChanged()
{
  // While configuring, the bindings only record their values: they are applied once.
  if (configuring_)
    return;
  if (applyLibraryState())
    buildPage();
}

bool HomeViewController::applyLibraryState()
{
  const auto model = libraryViewModel_.lock();
  const auto library = libraryCoordinator_.lock();
  if (!model || !library)
    return false;
  if (!latestHasExplore_ || !latestBookCount_)
    return false;
  hasExplore_ = *latestHasExplore_;
  haveRecents_ = *latestBookCount_ >= 1;
  featureBlocksVC().configure(library, false, haveRecents_, hasExplore_, library->shopNowEnabled);
  return true;
}

void HomeViewController::bindOnboarding()
{
  const auto userState = userState_.lock();
  if (!userState)
    return;
  userState->hasUserSeen11_0_HomeOnBoarding.publisher()
      .sink(weakSelf(),
            [](HomeViewController& self, bool seen) {
              self.homeOnBoardingSeen_ = seen;
              self.buildPage();
            })
      .store(subscriptions_);
}

void HomeViewController::buildPage()
{
  const auto userState = userState_.lock();
  if (!userState || configuring_)
    return;
  ++builds_;
  if (!homeVC_) {
    homeVC_ = instantiateControllerOrFail<StackViewController>(commonStoryboard());
    homeVC_->loadViewIfNeeded();
    homeVC_->setup(NSLocalizedString("Home scroll area"), "");
    homeVC_->theView()->setBackgroundColor(paletteTOCBackground());
    addChild(homeVC_);
    theView_->addSubview(homeVC_->view());
    addFullViewConstraints(homeVC_->view(), theView_);
    startObservingScroll();
  }
  // Every section exists from the first build on; a build only moves their views, and
  // leaves them in place when the sections stay the same.
  onBoardingVC();
  recentActivityVC();
  featureBlocksVC();
  std::vector<std::shared_ptr<NSViewController>> sections;
  if (!homeOnBoardingSeen_.value_or(userState->hasUserSeen11_0_HomeOnBoarding.value()))
    sections.push_back(onBoardingVC_);
  if (haveRecents_)
    sections.push_back(recentActivityVC_);
  sections.push_back(featureBlocksVC_);
  const auto library = libraryCoordinator_.lock();
  if (library && library->shopNowEnabled) {
    configureStoreBanner();
    sections.push_back(storeBannerViewController_);
  } else if (hasExplore_) {
    configureExploreBanner();
    sections.push_back(exploreBannerViewController_);
  }
  if (askwynEnabled_) {
    featureSideBlockVC().configure(library);
    sections.push_back(featureSideBlockVC_);
  } else {
    featureBlocksVC2().configure(library, true, std::nullopt, std::nullopt, std::nullopt);
    sections.push_back(featureBlocksVC2_);
  }
  homeVC_->setItems(sections);
}

void HomeViewController::configureStoreBanner()
{
  const auto library = libraryCoordinator_.lock();
  const bool tovarin = library && library->tovarinStore;
  storeBannerViewController().configure(
      tovarin ? NSLocalizedString("Save up to 80% with eTextbooks from Tovarin")
              : NSLocalizedString("Find additional eTextbooks on our Store!"),
      std::nullopt, NSImage::imageNamed("homepage-hero-store"),
      tovarin ? NSLocalizedString("Shop on Tovarin.com") : NSLocalizedString("Shop Now"),
      NSLocalizedString("Go to our store page in your browser"));
}

void HomeViewController::configureExploreBanner()
{
  exploreBannerViewController().configure(NSLocalizedString("Explore content available to you"),
                                          NSLocalizedString("Discover the books available to read right now!"),
                                          NSImage::imageNamed("homepage-hero-explore"),
                                          NSLocalizedString("Explore Now"), NSLocalizedString("Explore Now"));
}

template <class Section>
void HomeViewController::scrollToOnFocus(const std::shared_ptr<Section>& section)
{
  std::weak_ptr<Section> weakSection = section;
  section->focusChange()
      .sink(weakSelf(),
            [weakSection](HomeViewController& self, bool focused) {
              const auto item = weakSection.lock();
              if (focused && item && self.homeVC_)
                self.homeVC_->scrollToItem(item);
            })
      .store(subscriptions_);
}

// The sections made so far are bound at each configure; a section made later is bound
// as it is made.
void HomeViewController::bindSections()
{
  bindSection(onBoardingVC_);
  bindSection(recentActivityVC_);
  bindSection(featureBlocksVC_);
  bindSection(featureBlocksVC2_);
  bindSection(featureSideBlockVC_);
  bindSection(storeBannerViewController_);
  bindSection(exploreBannerViewController_);
  sectionsBound_ = true;
  // Every page shows these.
  onBoardingVC();
  recentActivityVC();
  featureBlocksVC();
}

template <class Section>
void HomeViewController::bindSectionOnceBound(const std::shared_ptr<Section>& section)
{
  if (sectionsBound_)
    bindSection(section);
}

template <class Section>
void HomeViewController::bindSection(const std::shared_ptr<Section>& section)
{
  if (section)
    scrollToOnFocus(section);
}

void HomeViewController::bindSection(const std::shared_ptr<BannerViewController>& banner)
{
  if (!banner)
    return;
  if (banner == storeBannerViewController_)
    banner->pressed()
        .sink(weakSelf(),
              [](HomeViewController& self) {
                const auto library = self.libraryCoordinator_.lock();
                if (!library)
                  return;
                library->closeInfoPanel(true, true);
                spawn([](std::shared_ptr<LibraryCoordinator> coordinator) -> Task<> { co_await coordinator->showStore(false); },
                      library);
              })
        .store(subscriptions_);
  else
    banner->pressed()
        .sink(weakSelf(),
              [](HomeViewController& self) {
                if (const auto model = self.libraryViewModel_.lock())
                  model->selectedTab = Tab::explore;
              })
        .store(subscriptions_);
  scrollToOnFocus(banner);
}

void HomeViewController::bindSection(const std::shared_ptr<OnBoardingViewController>& onBoarding)
{
  if (!onBoarding)
    return;
  onBoarding->closePressed()
      .sink(weakSelf(),
            [](HomeViewController& self) {
              if (const auto userState = self.userState_.lock())
                userState->hasUserSeen11_0_HomeOnBoarding = true;
            })
      .store(subscriptions_);
  onBoarding->buttonPressed()
      .sink(weakSelf(), [](HomeViewController& self) { self.openFeaturesSupportPage(); })
      .store(subscriptions_);
  scrollToOnFocus(onBoarding);
}

void HomeViewController::bindSection(const std::shared_ptr<RecentActivityViewController>& recent)
{
  if (!recent)
    return;
  recent->focusedBookChange()
      .sink(weakSelf(),
            [](HomeViewController& self, const std::shared_ptr<BookViewModel>& book) {
              if (const auto library = self.libraryCoordinator_.lock())
                library->selectBook(book, std::nullopt);
            })
      .store(subscriptions_);
  scrollToOnFocus(recent);
}

void HomeViewController::openFeaturesSupportPage()
{
  const auto fallback = UserDefaults::standard()
                            .string(OnBoardingView::featuresSupportFallbackKey)
                            .value_or(OnBoardingView::featuresSupportFallback);
  spawn(&openAddress, locations_().getLibravoFeaturesSupportUrl, std::optional<std::string>(fallback));
}

void HomeViewController::startObservingScroll()
{
  stopObservingScroll();
  const auto scrollView = homeVC_ ? homeVC_->scrollView() : nullptr;
  if (!scrollView)
    return;
  std::weak_ptr<HomeViewController> weak = weakSelf();
  liveScrollObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSScrollView::didLiveScrollNotification), scrollView, [weak](const Notification&) {
        if (const auto self = weak.lock(); self && self->recentActivityVC_)
          self->recentActivityVC_->closeOptionsMenu();
      });
}

void HomeViewController::stopObservingScroll()
{
  if (liveScrollObserver_)
    NotificationCenter::defaultCenter().removeObserver(*liveScrollObserver_);
  liveScrollObserver_.reset();
}
