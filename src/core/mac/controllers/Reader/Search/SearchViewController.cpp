#include "core/mac/controllers/Reader/Search/SearchViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Search/SearchBoxViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {
constexpr CGFloat boxInset = 16;
constexpr CGFloat boxTop = 60;
} // namespace

SearchViewController::SearchViewController(const NSCoder& coder)
    : PanelCardViewController(coder), truncatingParagraphStyle_(std::make_shared<NSMutableParagraphStyle>())
{
}

SearchViewController::~SearchViewController() = default;

// The search box lies between the header and the content; its drop-down lies over the
// content area, so it comes last.
void SearchViewController::loadView()
{
  loadCard(boxTop + SearchBoxViewController::collapsedHeight + 12);
  const auto inner = innerView();
  auto box = make<BasicBox>(NSRect{0, 0, 312, SearchBoxViewController::collapsedHeight});
  // A plain frame: a titled box would paint its grey ground and rule below the open list.
  box->setBoxType(NSBoxType::custom);
  auto boxView = make<FlippedBasicView>(NSRect{0, 0, 312, SearchBoxViewController::collapsedHeight});
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  inner->addSubview(box);
  boxView->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->addSubview(boxView);
  auto boxHeight = box->heightAnchor().constraintEqualToConstant(SearchBoxViewController::collapsedHeight);
  NSLayoutConstraint::activate({
      box->topAnchor().constraintEqualTo(inner->topAnchor(), boxTop),
      box->leadingAnchor().constraintEqualTo(inner->leadingAnchor(), boxInset),
      box->trailingAnchor().constraintEqualTo(inner->trailingAnchor(), -boxInset),
      boxHeight,
      boxView->topAnchor().constraintEqualTo(box->topAnchor()),
      boxView->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
      boxView->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
      boxView->bottomAnchor().constraintEqualTo(box->bottomAnchor()),
  });
  searchBox_ = box;
  searchBoxView_ = boxView;
  searchBoxHeightConstraint_ = boxHeight;
}

void SearchViewController::viewDidLoad()
{
  PanelCardViewController::viewDidLoad();
  searchBoxHeightConstraint()->setConstant(SearchBoxViewController::collapsedHeight);
  const auto box = searchBox();
  box->setBackgroundColor(NSColor::clear());
  box->setBorderWidth(0);
  box->setAccessibilityLabel(NSLocalizedString("Search book"));
  box->setAccessibilityHelp(std::nullopt);
  box->setAcceptsFirst(false);
  searchBoxView()->setBackgroundColor(NSColor::clear());
  truncatingParagraphStyle_->setAlignment(NSTextAlignment::left);
  truncatingParagraphStyle_->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
  showProgress(true);
}

NSStoryboard& SearchViewController::searchStoryboard()
{
  if (!searchStoryboard_)
    searchStoryboard_ = make<NSStoryboard>("Search");
  return *searchStoryboard_;
}

const std::shared_ptr<SearchBoxViewController>& SearchViewController::searchBoxViewController()
{
  if (!searchBoxViewController_) {
    searchBoxViewController_ = instantiateControllerOrFail<SearchBoxViewController>(searchStoryboard());
    searchBoxViewController_->loadViewIfNeeded();
  }
  return searchBoxViewController_;
}

void SearchViewController::configure(const NSAttributedString& header, const std::string& placeholder,
                                     const std::shared_ptr<SearchCoordinator>& coordinator,
                                     std::function<void()> searchFocusedMethod,
                                     std::function<void()> searchCanceledMethod, std::function<void()> panelCloseMethod,
                                     const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
{
  assertMainThread("SearchViewController.configure");
  loadViewIfNeeded();
  setPanelCloseMethod(std::move(panelCloseMethod));
  searchCoordinatorDelegate_ = coordinator;

  const std::weak_ptr<SearchViewController> weakSelf =
      std::static_pointer_cast<SearchViewController>(shared_from_this());
  const auto searchBox = searchBoxViewController();
  searchBox->configure(
      placeholder, NSLocalizedString("Search for %@"), std::nullopt, std::nullopt, std::nullopt,
      std::move(searchFocusedMethod), std::move(searchCanceledMethod),
      [weakSelf](const std::string& term, bool) {
        if (const auto panel = weakSelf.lock())
          if (const auto coordinator = panel->searchCoordinatorDelegate())
            coordinator->performBookSearch(term);
      },
      [weakSelf](CGFloat height) {
        const auto panel = weakSelf.lock();
        const auto constraint = panel ? panel->searchBoxHeightConstraint() : nullptr;
        if (!constraint)
          return;
        NSAnimationContext::runAnimationGroup(
            [constraint, height](NSAnimationContext& context) {
              context.setDuration(0.3);
              constraint->animator().setConstant(height);
            },
            [constraint, height] { constraint->setConstant(height); });
      },
      [weakSelf](const std::string& text) {
        if (const auto panel = weakSelf.lock())
          if (const auto coordinator = panel->searchCoordinatorDelegate())
            coordinator->setTypeAheadQuery(text);
      },
      [weakSelf](const TypeAheadResults& result) {
        const auto* place = std::get_if<TypeAheadResults::Location>(&result.resultType);
        const auto panel = weakSelf.lock();
        if (!place || !place->location || !panel)
          return;
        if (const auto coordinator = panel->searchCoordinatorDelegate())
          coordinator->navigate(*place->location);
      },
      libraryCoordinator);
  addChild(searchBox);
  const auto container = searchBoxView();
  const auto boxView = searchBox->view();
  boxView->setFrameSize(container->frame().size);
  boxView->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(boxView);
  addFullViewConstraints(boxView, container);
  showTitle(header);
  bindInputs();
}

void SearchViewController::showContent(const std::shared_ptr<NSViewController>& viewController)
{
  assertMainThread("SearchViewController.showContent");
  showInContent(viewController);
}

void SearchViewController::showProgress(bool show)
{
  loadViewIfNeeded();
  searchBoxViewController()->hideRecentAndTypeAhead();
  progressIndicatorVC()->showProgress(show);
}
