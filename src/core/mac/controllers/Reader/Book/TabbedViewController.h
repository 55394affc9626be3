#pragma once

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class BasicButton;
class BasicView;
class NSBox;
class NSButton;
class NSImage;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSScrollView;

// Three tabs over a content area: a row of tab buttons, each underlined while
// selected, and the selected tab's view controller below. When the row is too narrow
// for the titles the buttons show their icons, with the count beside it where a tab
// has one. Scene "TabbedViewController" of the "Common" storyboard.
class TabbedViewController : public NSViewController {
public:
  explicit TabbedViewController(const NSCoder& coder);
  ~TabbedViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayout() override;
  void viewDidLayout() override;

  virtual void layoutTabs();
  virtual void updateSelectedTab(int tab);
  virtual void markSelectedButton(const std::shared_ptr<NSButton>& button);
  virtual void selectTab1();
  virtual void selectTab2();
  virtual void selectTab3();
  // Tabs 1 to 3; any other number selects nothing.
  void selectTab(int tab);
  virtual void bindTabButtons();
  // Once, after the view has loaded: each tab's title, icon, optional count text
  // and view controller. Selects tab 1.
  virtual void configureTabs(const std::string& title1, const std::shared_ptr<NSImage>& icon1,
                             const std::optional<std::string>& count1, const std::shared_ptr<NSViewController>& vc1,
                             const std::string& title2, const std::shared_ptr<NSImage>& icon2,
                             const std::optional<std::string>& count2, const std::shared_ptr<NSViewController>& vc2,
                             const std::string& title3, const std::shared_ptr<NSImage>& icon3,
                             const std::optional<std::string>& count3, const std::shared_ptr<NSViewController>& vc3);

  static constexpr CGFloat buttonBufferSize = 5;
  static constexpr CGFloat minButtonSpacing = 24;
  static constexpr CGFloat buttonLeadingTrailingSpacing = 24;
  static constexpr CGFloat boxLeadingSize = 3;

  std::optional<int> selectedTab() const { return selectedTab_; }
  std::shared_ptr<NSViewController> currentPresentedViewController() const { return currentPresentedViewController_; }
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSBox> tabContainerBox() const { return tabContainerBox_.get(); }
  std::shared_ptr<NSScrollView> tabContainerSrollView() const { return tabContainerSrollView_.get(); }
  std::shared_ptr<NSBox> bottomLine() const { return bottomLine_.get(); }
  // Tabs 1 to 3.
  std::shared_ptr<BasicButton> tabButton(int tab) const { return tabs_.at(tab - 1).button.get(); }
  std::shared_ptr<NSBox> tabButtonLine(int tab) const { return tabs_.at(tab - 1).line.get(); }
  std::shared_ptr<NSLayoutConstraint> tabButtonWidthConstraint(int tab) const
  {
    return tabs_.at(tab - 1).widthConstraint.get();
  }
  std::shared_ptr<NSLayoutConstraint> tabButtonLineLeadingConstraint(int tab) const
  {
    return tabs_.at(tab - 1).lineLeadingConstraint.get();
  }
  std::shared_ptr<NSLayoutConstraint> tabButton3LineTrailingConstraint() const
  {
    return tabButton3LineTrailingConstraint_.get();
  }
  std::shared_ptr<NSImage> focusedImage(int tab) const { return tabs_.at(tab - 1).focusedImage; }
  std::shared_ptr<NSImage> nonFocusedImage(int tab) const { return tabs_.at(tab - 1).nonFocusedImage; }
  const NSAttributedString& focusedTitle(int tab) const { return tabs_.at(tab - 1).focusedTitle; }

private:
  struct Tab {
    weak<BasicButton> button;
    weak<NSLayoutConstraint> widthConstraint;
    weak<NSBox> line;
    weak<NSLayoutConstraint> lineLeadingConstraint;
    weak<NSLayoutConstraint> lineWidthConstraint;
    std::shared_ptr<NSImage> focusedImage;
    std::shared_ptr<NSImage> nonFocusedImage;
    NSAttributedString focusedTitle;
    NSAttributedString nonFocusedTitle;
    std::optional<NSAttributedString> countFocused;
    std::optional<NSAttributedString> countNonFocused;
    std::shared_ptr<NSViewController> viewController;
  };
  void select(int tab);
  int visibleTabs() const;
  void setDefaults();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> contentView_;
  weak<NSBox> tabContainerBox_;
  weak<NSScrollView> tabContainerSrollView_;
  weak<NSLayoutConstraint> tabButton3LineTrailingConstraint_;
  weak<NSBox> bottomLine_;
  std::array<Tab, 3> tabs_;
  std::shared_ptr<NSButton> lastButton_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenterStyle_;
  std::optional<int> selectedTab_;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  Cancellables subscriptions_;
};
