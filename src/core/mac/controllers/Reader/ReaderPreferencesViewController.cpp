#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/EmbedChildViewController.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynNotAvailablePreferencesViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ContentSettingsViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <iostream>

ReaderPreferencesViewController::ReaderPreferencesViewController(const NSCoder& coder) : NSViewController(coder) {}

ReaderPreferencesViewController::~ReaderPreferencesViewController() = default;

// The scene: the tab strip along the top, the content under it; the view is as tall as
// both.
void ReaderPreferencesViewController::loadView()
{
  const CGFloat contentHeight = 200;
  auto root = make<BasicView>(NSRect{0, 0, defaultWidth, tabStripHeight + contentHeight});
  auto box = make<BasicBox>(NSRect{0, contentHeight, defaultWidth, tabStripHeight});
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->setTitlePosition(NSTitlePosition::noTitle);
  box->setContentViewMargins({0, 0});
  root->addSubview(box);
  auto strip = make<BasicView>(NSRect{0, 0, defaultWidth, tabStripHeight});
  box->setContentView(strip);
  auto content = make<BasicView>(NSRect{0, 0, defaultWidth, contentHeight});
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(content);
  auto height = content->heightAnchor().constraintEqualToConstant(contentHeight);
  NSLayoutConstraint::activate({
      box->topAnchor().constraintEqualTo(root->topAnchor()),
      box->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      box->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      box->heightAnchor().constraintEqualToConstant(tabStripHeight),
      content->topAnchor().constraintEqualTo(box->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      height,
  });
  theView_ = root;
  setView(root);
  tabContainerBox_ = box;
  tabContainerBoxView_ = strip;
  contentView_ = content;
  contentViewHeightConstraint_ = height;
}

void ReaderPreferencesViewController::viewDidLoad()
{
  assertMainThread("ReaderPreferencesViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  tabContainerBox()->setAccessibilityRole(NSAccessibilityTabGroupRole);
  theView_->setBackgroundColor(paletteDefaultBackground());
  tabContainerBox()->setBorderColor(NSColor::clear());
  tabContainerBox()->setBorderWidth(0);
}

NSStoryboard& ReaderPreferencesViewController::preferencesStoryboard()
{
  if (!preferencesStoryboard_)
    preferencesStoryboard_ = make<NSStoryboard>("Preferences");
  return *preferencesStoryboard_;
}

void ReaderPreferencesViewController::populate(const std::vector<std::string>& titles,
                                               const std::optional<std::vector<std::shared_ptr<NSImage>>>& icons,
                                               const std::vector<std::shared_ptr<NSViewController>>& viewControllers,
                                               const std::vector<std::function<void()>>& haveClickedNewItems,
                                               ReaderPreferencesTab selectedTab, bool whiteStyle)
{
  assertMainThread("ReaderPreferencesViewController.populate");
  const auto count = titles.size();
  if (count != viewControllers.size() || count != haveClickedNewItems.size() || (icons && icons->size() != count)) {
    std::cout << "incorrect arguments for ReaderPreferencesViewController:Populate" << std::endl;
    return;
  }
  haveIcons_ = icons.has_value();
  if (whiteStyle) {
    tabContainerBox()->setBackgroundColor(paletteAllOnes());
    theView_->setBackgroundColor(paletteAllOnes());
    tabContainerBoxView()->setBackgroundColor(paletteAllOnes());
    contentView()->setBackgroundColor(paletteAllOnes());
    tabContainerBox()->setBoxType(NSBoxType::custom);
  }
  tabs_.clear();
  tabViewControllers_ = viewControllers;
  haveClickedNewItems_ = haveClickedNewItems;
  const auto delegate = std::dynamic_pointer_cast<PreferencesTabProtocol>(shared_from_this());
  for (std::size_t i = 0; i < count; ++i) {
    auto tab = instantiateControllerOrFail<PreferencesTabViewController>(preferencesStoryboard());
    tab->loadViewIfNeeded();
    tab->configure(delegate, int(i), int(count), titles[i], haveIcons_ ? (*icons)[i] : nullptr, viewControllers[i],
                   haveClickedNewItems[i], whiteStyle);
    tabs_.push_back(tab);
  }
  tabContainerBox()->setAccessibilityLabel(String::format(NSLocalizedString("Tab bar, %d tabs"), int(count)));
  layoutTabs();
  deselectAllTabs();
  if (tabs_.empty())
    return;
  const auto wanted = std::size_t(static_cast<int>(selectedTab));
  const auto index = wanted < count ? wanted : 0;
  tabs_[index]->setSelected(true);
  showTabContent(tabViewControllers_[index]);
}

void ReaderPreferencesViewController::layoutTabs()
{
  usingIcons_ = false;
  CGFloat needed = 2 * leadingIndent;
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    needed += tabs_[i]->requiredWidth(false) + (i + 1 < tabs_.size() ? tabSpacing : 0);
  if (needed > theView_->frame().width())
    usingIcons_ = true;
  const auto strip = tabContainerBoxView();
  for (const auto& tab : tabs_)
    tab->removeFromParent();
  for (const auto& subview : std::vector(strip->subviews()))
    subview->removeFromSuperview();
  const bool rightToLeft = theView_->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  CGFloat x = rightToLeft ? strip->frame().width() - leadingIndent + tabSpacing : leadingIndent;
  for (const auto& tab : tabs_) {
    const CGFloat width = tab->requiredWidth(usingIcons_);
    tab->setUsingIcons(usingIcons_);
    if (rightToLeft)
      x -= tabSpacing + width;
    const auto view = tab->view();
    view->setFrameSize({width, strip->frame().height()});
    view->setFrameOrigin({x, 3});
    strip->addSubview(view);
    if (!rightToLeft)
      x += width + tabSpacing;
  }
  if (const auto window = tabContainerBox()->window())
    window->recalculateKeyViewLoop();
}

void ReaderPreferencesViewController::deselectAllTabs()
{
  for (const auto& tab : tabs_)
    tab->setSelected(false);
}

CGFloat ReaderPreferencesViewController::contentHeight(const std::shared_ptr<NSViewController>& viewController) const
{
  if (std::dynamic_pointer_cast<AskwynNotAvailablePreferencesViewController>(viewController))
    return viewController->view()->frame().height() + 8;
  if (const auto settings = std::dynamic_pointer_cast<ContentSettingsViewController>(viewController))
    return settings->updateLayout(contentView()->frame().width());
  return viewController->view()->frame().height();
}

void ReaderPreferencesViewController::showTabContent(const std::shared_ptr<NSViewController>& viewController)
{
  if (!viewController)
    return;
  const CGFloat height = contentHeight(viewController);
  contentViewHeightConstraint()->setConstant(height);
  const auto content = contentView();
  const auto frame = content->frame();
  content->setFrame({frame.origin.x, frame.origin.y, frame.width(), height});
  viewController->view()->setFrame(content->frame());
  // The popup takes the size of the view: the strip over the content.
  theView_->setFrameSize({theView_->frame().width(), tabStripHeight + height});
  currentPresentedViewController_ =
      embedChildViewController(viewController, std::static_pointer_cast<NSViewController>(shared_from_this()),
                               content, currentPresentedViewController_);
}

void ReaderPreferencesViewController::handleButtonClick(int tabIndex)
{
  assertMainThread("ReaderPreferencesViewController.handleButtonClick");
  if (tabIndex < 0 || tabIndex >= int(tabs_.size())) {
    std::cout << "handleButtonClick -tabIndex out of bounds" << std::endl;
    return;
  }
  deselectAllTabs();
  tabs_[tabIndex]->setSelected(true);
  currentPresentedViewController_ =
      embedChildViewController(tabViewControllers_[tabIndex], std::static_pointer_cast<NSViewController>(shared_from_this()),
                               contentView(), currentPresentedViewController_);
  if (auto& newItem = haveClickedNewItems_[tabIndex]) {
    const auto action = std::move(newItem);
    newItem = nullptr;
    action();
  }
  layoutTabs();
}

void ReaderPreferencesViewController::setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate)
{
  for (const auto& viewController : tabViewControllers_)
    if (const auto popupController = std::dynamic_pointer_cast<PopupsViewController>(viewController))
      popupController->setPopupsDelegate(delegate);
}
