#pragma once

#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>

class BasicBox;
class BasicButton;
class BasicView;
class NSMutableParagraphStyle;
class ResultTabViewController;
class ResultsContainerViewController;

// One tab of the library search results' tab bar: a text button with a line under it
// while it is the chosen tab. A press publishes the tab and keeps the focus on it.
class ResultTabViewController : public NSViewController {
public:
  explicit ResultTabViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  virtual void bindButton();
  // `tabIndex` counts from 1.
  virtual void configure(const std::shared_ptr<ResultsContainerViewController>& resultsContainer, int tabIndex,
                         int numberOfTabs, const std::string& title,
                         const std::shared_ptr<NSViewController>& viewController);
  virtual void setFocused(bool focused);
  // The focused title's drawn width and 9 points, so focus never changes the width.
  virtual CGFloat tabWidth() const;

  const PassthroughSubject<std::shared_ptr<ResultTabViewController>>& buttonPressed() const { return buttonPressed_; }
  std::shared_ptr<NSViewController> viewController() const { return viewController_.lock(); }
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> button() const { return button_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  int tabIndex() const { return tabIndex_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicButton> button_;
  weak<BasicBox> bottomLine_;
  PassthroughSubject<std::shared_ptr<ResultTabViewController>> buttonPressed_;
  NSAttributedString focusedAttrStr_;
  NSAttributedString nonFocusedAttrStr_;
  std::weak_ptr<NSViewController> viewController_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenteredStyle_;
  std::weak_ptr<ResultsContainerViewController> resultsContainerViewController_;
  int tabIndex_ = 0;
  int numberOfTabs_ = 0;
  Cancellables subscriptions_;
};
