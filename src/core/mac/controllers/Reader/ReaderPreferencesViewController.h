#pragma once

#include "core/mac/controllers/Preferences/PreferencesTabProtocol.h"
#include "core/shared/viewmodels/ReaderPreferencesTab.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicView;
class NSImage;
class NSLayoutConstraint;
class NSStoryboard;
class PreferencesTabViewController;

// The tab container of the reader's preference popups: a strip of tab buttons, as text
// when their titles fit and as icons when not, over the content of the selected tab.
// Scene "ReaderPreferencesViewController" of the "Preferences" storyboard. Main thread.
class ReaderPreferencesViewController : public NSViewController,
                                        public PreferencesTabProtocol,
                                        public PopupsViewController {
public:
  static constexpr CGFloat leadingIndent = 19.0;
  static constexpr CGFloat tabSpacing = 24.0;
  static constexpr CGFloat defaultWidth = 360;
  static constexpr CGFloat tabStripHeight = 40;

  explicit ReaderPreferencesViewController(const NSCoder& coder);
  ~ReaderPreferencesViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Parallel lists, one entry per tab; lists of unequal length change nothing. No tabs
  // leave an empty strip and no content.
  void populate(const std::vector<std::string>& titles,
                const std::optional<std::vector<std::shared_ptr<NSImage>>>& icons,
                const std::vector<std::shared_ptr<NSViewController>>& viewControllers,
                const std::vector<std::function<void()>>& haveClickedNewItems, ReaderPreferencesTab selectedTab,
                bool whiteStyle);
  void handleButtonClick(int tabIndex) override;
  // Handed on, in tab order, to every tab content that takes a presenter.
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override;

  void showTabContent(const std::shared_ptr<NSViewController>& viewController);
  void deselectAllTabs();
  void layoutTabs();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> tabContainerBox() const { return tabContainerBox_.get(); }
  std::shared_ptr<BasicView> tabContainerBoxView() const { return tabContainerBoxView_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const { return contentViewHeightConstraint_.get(); }
  const std::vector<std::shared_ptr<PreferencesTabViewController>>& tabs() const { return tabs_; }
  const std::vector<std::shared_ptr<NSViewController>>& tabViewControllers() const { return tabViewControllers_; }
  const std::shared_ptr<NSViewController>& currentPresentedViewController() const
  {
    return currentPresentedViewController_;
  }
  bool usingIcons() const { return usingIcons_; }
  bool haveIcons() const { return haveIcons_; }

private:
  NSStoryboard& preferencesStoryboard();
  // The height a tab's content takes.
  CGFloat contentHeight(const std::shared_ptr<NSViewController>& viewController) const;

  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> tabContainerBox_;
  weak<BasicView> tabContainerBoxView_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;
  bool usingIcons_ = false;
  bool haveIcons_ = false;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  std::vector<std::shared_ptr<PreferencesTabViewController>> tabs_;
  std::vector<std::shared_ptr<NSViewController>> tabViewControllers_;
  std::vector<std::function<void()>> haveClickedNewItems_;
  std::shared_ptr<NSStoryboard> preferencesStoryboard_;
};
