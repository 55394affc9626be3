#include "core/mac/controllers/Home Redesign/Home/HomeView.h"

#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureBlocksView.h"
#include "core/mac/controllers/Home Redesign/Home/FeatureBlocks/FeatureSideBlockView.h"
#include "core/mac/controllers/Home Redesign/Home/HomeStacks.h"
#include "core/mac/controllers/Home Redesign/Home/OnBoarding/OnBoardingView.h"
#include "core/mac/controllers/Home Redesign/Home/RecentActivity/RecentActivityView.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/BannerView.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/ScrollViewProxy.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CAMediaTimingFunction.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UUID.h"
#include "platform/reactive/operators/Skip.h"

namespace HomeHeroes {

std::string storeHeader(bool tovarinStore)
{
  return tovarinStore ? NSLocalizedString("Save up to 80% with eTextbooks from Tovarin")
                      : NSLocalizedString("Find additional eTextbooks on our Store!");
}
std::string storeButtonTitle(bool tovarinStore)
{
  return tovarinStore ? NSLocalizedString("Shop on Tovarin.com") : NSLocalizedString("Shop Now");
}
std::string storeButtonHelp() { return NSLocalizedString("Go to our store page in your browser"); }
std::string exploreHeader() { return NSLocalizedString("Explore content available to you"); }
std::string exploreDescription() { return NSLocalizedString("Discover the books available to read right now!"); }
std::string exploreButtonTitle() { return NSLocalizedString("Explore Now"); }

void openStore(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  if (!libraryCoordinator)
    return;
  libraryCoordinator->closeInfoPanel(true, true);
  spawn([](std::shared_ptr<LibraryCoordinator> coordinator) -> Task<> { co_await coordinator->showStore(false); },
        libraryCoordinator);
}

} // namespace HomeHeroes

namespace {

// The page's document: the sections run down from its top; it is as high as the stack
// of sections is laid out, and as wide as the scroll view.
class HomeDocument : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
  // The stack's frame is set by now: the document takes its height.
  void layout() override
  {
    NSView::layout();
    if (stack && stack->frame().height() != frame().height())
      setFrameSize({frame().width(), stack->frame().height()});
  }
  std::shared_ptr<NSStackView> stack;
};

// The page's root keeps it following the coordinator's list while it lives.
class HomeScrollView : public BasicScrollView {
public:
  using BasicScrollView::BasicScrollView;
  Cancellables subscriptions;
};

// Asks the scroll reader to bring the focused element into sight, animated.
std::function<void(const UUID&)> focusScroller(const std::weak_ptr<NSScrollView>& scroll,
                                               std::optional<ScrollAnchor> anchor)
{
  return [scroll, anchor](const UUID& id) {
    const auto view = scroll.lock();
    if (!view)
      return;
    NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
      context.setDuration(HomeView::focusScrollDuration);
      context.setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::easeInEaseOut));
      ScrollViewProxy(view).scrollTo(id, anchor);
    });
  };
}

} // namespace

HomeView::HomeView(std::shared_ptr<LibraryViewModel_V2> viewModel, std::shared_ptr<UserState> userState,
                   std::string appBrand, std::shared_ptr<LibraryCoordinator> libraryCoordinator,
                   std::optional<bool> hasExplore, bool askwynEnabled)
    : viewModel(std::move(viewModel)), userState(std::move(userState)), appBrand(std::move(appBrand)),
      libraryCoordinator(std::move(libraryCoordinator)), hasExplore(hasExplore), askwynEnabled(askwynEnabled)
{
}

std::shared_ptr<NSView> HomeView::makeView(HostingContext& context)
{
  context.observe(*viewModel);
  context.observe(*userState);
  auto scroll = make<HomeScrollView>(NSRect{0, 0, 1000, 720});
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  scroll->setContentView(make<FlippedClipped>(NSRect{0, 0, 1000, 720}));
  const std::weak_ptr<NSScrollView> weakScroll = scroll;

  const auto& library = libraryCoordinator;
  const std::size_t bookCount =
      library && library->unfilteredBooklist.value() ? library->unfilteredBooklist.value()->size() : 0;
  const bool shopNow = library && library->shopNowEnabled;
  std::vector<std::shared_ptr<NSView>> sections;
  if (!userState->hasUserSeen11_0_HomeOnBoarding.value())
    sections.push_back(OnBoardingView(userState, appBrand).makeView(context));
  if (library && bookCount >= 1)
    sections.push_back(RecentActivityView(viewModel, library).makeView(context));
  sections.push_back(FeatureBlocksView(library, false, bookCount >= 1, false, shopNow,
                                       focusScroller(weakScroll, std::nullopt))
                         .makeView(context));
  if (shopNow) {
    const std::shared_ptr<LibraryCoordinator> coordinator = library;
    sections.push_back(make<BannerView>(HomeHeroes::storeHeader(library->tovarinStore), std::nullopt,
                                        NSImage::imageNamed("homepage-hero-store"),
                                        HomeHeroes::storeButtonTitle(library->tovarinStore),
                                        [coordinator] { HomeHeroes::openStore(coordinator); }));
  } else if (hasExplore.value_or(false)) {
    const std::weak_ptr<LibraryViewModel_V2> model = viewModel;
    sections.push_back(make<BannerView>(HomeHeroes::exploreHeader(), HomeHeroes::exploreDescription(),
                                        NSImage::imageNamed("homepage-hero-explore"),
                                        HomeHeroes::exploreButtonTitle(), [model] {
                                          if (const auto strong = model.lock())
                                            strong->selectedTab = Tab::explore;
                                        }));
  }
  if (askwynEnabled)
    sections.push_back(FeatureSideBlockView(library, focusScroller(weakScroll, ScrollAnchor::center)).makeView(context));
  else
    sections.push_back(FeatureBlocksView(library, true, std::nullopt, std::nullopt, std::nullopt,
                                         focusScroller(weakScroll, ScrollAnchor::center))
                           .makeView(context));

  auto stack = HomeStacks::column(sections);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto document = make<HomeDocument>(NSRect{0, 0, 1000, 0});
  document->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  document->addSubview(stack);
  NSLayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(document->leadingAnchor()),
                                document->trailingAnchor().constraintEqualTo(stack->trailingAnchor()),
                                stack->topAnchor().constraintEqualTo(document->topAnchor())});
  for (const auto& section : sections)
    section->widthAnchor().constraintEqualTo(stack->widthAnchor())->setActive(true);
  document->setFrameSize({1000, std::max<CGFloat>(stack->fittingSize().height, 0)});
  document->stack = stack;
  scroll->setDocumentView(document);
  // A new list alone is announced by neither object the page observes.
  if (library)
    library->unfilteredBooklist.skip(1)
        .sink([&context](const std::optional<LibraryCoordinator::BookList>&) { context.setNeedsUpdate(); })
        .store(scroll->subscriptions);
  return scroll;
}
