#pragma once

#include "core/mac/controllers/Home Redesign/Search/ResultsTabs.h"
#include "core/mac/ui/accessibility/AccessibilityHiddenViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <string>
#include <vector>

class BasicBox;
class BasicView;
class HomeSearchViewController;
class NSStoryboard;
class ResultTabViewController;

// The library search results: a small tab bar ("Titles", "Book Content") over the
// presented tab's screen. Every search refills it.
class ResultsContainerViewController : public AccessibilityHiddenViewController {
public:
  static constexpr CGFloat partialSearchResultsNullVCHeight = 235.0;
  static constexpr CGFloat leadingIndent = 19.0;
  static constexpr CGFloat tabSpacing = 24.0;

  explicit ResultsContainerViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  NSStoryboard& librarySearchStoryboard();
  // The first tab to present: the second with `selectContent` when there is one.
  virtual std::shared_ptr<ResultTabViewController> initialTab(bool selectContent) const;
  // Lists of different lengths change nothing but the page.
  virtual void populate(const std::vector<std::string>& tabTitles,
                        const std::vector<std::shared_ptr<NSViewController>>& viewControllers, bool selectContent,
                        const std::shared_ptr<HomeSearchViewController>& homeSearchViewController);
  virtual void selectTab(ResultsTabs tab);
  virtual void handleButtonClick(const std::shared_ptr<ResultTabViewController>& tab);
  virtual void deselectAllTabs();
  virtual void layoutTabs();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> tabContainerBox() const { return tabContainerBox_.get(); }
  std::shared_ptr<BasicView> tabContainerBoxView() const { return tabContainerBoxView_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  const std::vector<std::shared_ptr<ResultTabViewController>>& tabs() const { return tabs_; }
  const std::shared_ptr<NSViewController>& currentPresentedViewController() const
  {
    return currentPresentedViewController_;
  }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicBox> tabContainerBox_;
  weak<BasicView> tabContainerBoxView_;
  weak<BasicView> contentView_;
  Cancellables subscriptions_;
  std::shared_ptr<NSViewController> currentPresentedViewController_;
  std::vector<std::shared_ptr<ResultTabViewController>> tabs_;
  std::vector<std::shared_ptr<NSViewController>> tabViewControllers_;
  std::shared_ptr<NSStoryboard> librarySearchStoryboard_;
  std::weak_ptr<HomeSearchViewController> homeSearchViewController_;
};
