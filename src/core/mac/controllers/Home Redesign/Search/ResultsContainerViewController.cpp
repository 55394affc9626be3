#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <iostream>

namespace {

constexpr CGFloat tabBarHeight = resultsTabBarHeight;

} // namespace

ResultsContainerViewController::ResultsContainerViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder)
{
}

void ResultsContainerViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 800, 400});
  auto box = make<BasicBox>(NSRect{0, 400 - tabBarHeight, 800, tabBarHeight});
  box->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minYMargin});
  box->setBoxType(NSBoxType::custom);
  auto tabsView = make<BasicView>(NSRect{0, 0, 800, tabBarHeight});
  tabsView->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  box->setContentView(tabsView);
  auto content = make<BasicView>(NSRect{0, 0, 800, 400 - tabBarHeight});
  content->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  root->addSubview(box);
  root->addSubview(content);
  theView_ = root;
  tabContainerBox_ = box;
  tabContainerBoxView_ = tabsView;
  contentView_ = content;
  setView(root);
}

void ResultsContainerViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  auto box = tabContainerBox();
  box->setAccessibilityRole(NSAccessibilityTabGroupRole);
  theView_->setBackgroundColor(paletteTOCBackground());
  contentView()->setBackgroundColor(paletteTOCBackground());
  box->setBorderColor(NSColor::clear());
  box->setBackgroundColor(NSColor::clear());
  tabContainerBoxView()->setBackgroundColor(NSColor::clear());
  box->setBorderWidth(0);
  box->setAcceptsFirst(false);
}

NSStoryboard& ResultsContainerViewController::librarySearchStoryboard()
{
  if (!librarySearchStoryboard_)
    librarySearchStoryboard_ = make<NSStoryboard>("LibrarySearch");
  return *librarySearchStoryboard_;
}

std::shared_ptr<ResultTabViewController> ResultsContainerViewController::initialTab(bool selectContent) const
{
  if (tabs_.empty())
    return nullptr;
  std::size_t index = selectContent ? 1 : 0;
  if (index >= tabs_.size())
    index = 0;
  return tabs_[index];
}

void ResultsContainerViewController::populate(const std::vector<std::string>& tabTitles,
                                              const std::vector<std::shared_ptr<NSViewController>>& viewControllers,
                                              bool selectContent,
                                              const std::shared_ptr<HomeSearchViewController>& homeSearchViewController)
{
  assertMainThread("ResultsContainerViewController.populate");
  homeSearchViewController_ = homeSearchViewController;
  if (viewControllers.size() != tabTitles.size()) {
    std::cout << "incorrect arguments for ResultsContainerViewController:Populate" << std::endl;
    return;
  }
  tabs_.clear();
  tabViewControllers_ = viewControllers;
  const auto self = std::static_pointer_cast<ResultsContainerViewController>(shared_from_this());
  for (std::size_t i = 0; i < viewControllers.size(); ++i) {
    auto tab = instantiateControllerOrFail<ResultTabViewController>(librarySearchStoryboard());
    tab->loadViewIfNeeded();
    tab->configure(self, static_cast<int>(i + 1), static_cast<int>(viewControllers.size()), tabTitles[i],
                   viewControllers[i]);
    tabs_.push_back(tab);
  }
  subscriptions_.clear();
  std::weak_ptr<ResultsContainerViewController> weakSelf = self;
  for (const auto& tab : tabs_)
    subscriptions_.push_back(tab->buttonPressed().sink(
        weakSelf, [](ResultsContainerViewController& container, const std::shared_ptr<ResultTabViewController>& tab) {
          container.handleButtonClick(tab);
        }));
  tabContainerBox()->setAccessibilityLabel(
      String::format(NSLocalizedString("Tab bar, %d tabs"), static_cast<int>(tabs_.size())));
  if (const auto first = initialTab(selectContent))
    handleButtonClick(first);
}

void ResultsContainerViewController::selectTab(ResultsTabs tab)
{
  const auto index = static_cast<std::size_t>(tab);
  if (index >= tabs_.size())
    return;
  handleButtonClick(tabs_[index]);
}

void ResultsContainerViewController::handleButtonClick(const std::shared_ptr<ResultTabViewController>& tab)
{
  assertMainThread("ResultsContainerViewController.handleButtonClick");
  const auto child = tab ? tab->viewController() : nullptr;
  if (!child) {
    std::cout << "handleButtonClick - no viewController set" << std::endl;
    return;
  }
  deselectAllTabs();
  tab->setFocused(true);
  std::weak_ptr<ResultsContainerViewController> weakSelf =
      std::static_pointer_cast<ResultsContainerViewController>(shared_from_this());
  currentPresentedViewController_ =
      embedChildViewController(child, std::static_pointer_cast<NSViewController>(shared_from_this()), contentView(),
                               currentPresentedViewController_, [weakSelf, child] {
                                 const auto self = weakSelf.lock();
                                 if (!self)
                                   return;
                                 self->layoutTabs();
                                 const auto page = self->homeSearchViewController_.lock();
                                 if (page && std::dynamic_pointer_cast<PartialSearchResultsNullViewController>(child))
                                   page->contentViewHeightConstraint()->setConstant(partialSearchResultsNullVCHeight +
                                                                                    resultsTabBarHeight);
                               });
}

void ResultsContainerViewController::deselectAllTabs()
{
  if (const auto page = homeSearchViewController_.lock())
    if (const auto library = page->libraryCoordinator())
      library->selectBook(nullptr, std::nullopt);
  for (const auto& tab : tabs_)
    tab->setFocused(false);
}

void ResultsContainerViewController::layoutTabs()
{
  auto bar = tabContainerBoxView();
  for (const auto& subview : std::vector(bar->subviews()))
    subview->removeFromSuperview();
  const bool rightToLeft = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  CGFloat x = rightToLeft ? bar->frame().width() - leadingIndent + tabSpacing : leadingIndent;
  for (const auto& tab : tabs_) {
    const CGFloat width = tab->tabWidth();
    if (rightToLeft)
      x -= tabSpacing + width;
    auto view = tab->view();
    view->setFrame(NSRect{x, 3.0, width, bar->frame().height()});
    bar->addSubview(view);
    if (!rightToLeft)
      x += width + tabSpacing;
  }
  if (const auto window = tabContainerBox()->window())
    window->recalculateKeyViewLoop();
}
