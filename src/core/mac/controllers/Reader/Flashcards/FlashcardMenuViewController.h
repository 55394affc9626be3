#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicTextField;
class BasicView;
class NSLayoutConstraint;
class NSStoryboard;
class StackViewController;

// A small titled menu: a title above a scrolling list of buttons. A chosen row's
// index (from 0) is sent on rowSelected; the owner decides what it means. Main thread.
class FlashcardMenuViewController : public NSViewController {
public:
  explicit FlashcardMenuViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  // Shows the controller's view in the container, or empties and hides it.
  virtual void embed(const std::shared_ptr<NSViewController>& controller, const std::shared_ptr<BasicView>& container,
                     const std::shared_ptr<NSLayoutConstraint>& heightConstraint);
  // A new empty list; the title, else the subtitle, heads it (neither: no title area).
  virtual void configure(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                         const std::string& listLabel, const std::string& listHelp);
  // Replaces the rows unless the titles are the ones shown.
  virtual void showDeckChoices(const std::vector<std::string>& titles);
  // The first row's button takes the focus on the next turn of the main queue.
  void focusFirstItem();

  const PassthroughSubject<int>& rowSelected() const { return rowSelected_; }
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> titleView() const { return titleView_.get(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleViewHeightConstraint() const { return titleViewHeightConstraint_.get(); }
  const std::shared_ptr<StackViewController>& contentViewController() const { return contentViewController_; }

private:
  NSStoryboard& commonStoryboard();
  // The menu's height follows its rows, up to the list's own.
  void fitToRows();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> titleView_;
  weak<BasicTextField> titleLabel_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> titleViewHeightConstraint_;
  std::vector<std::string> lastTableItems_;
  std::shared_ptr<StackViewController> contentViewController_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  PassthroughSubject<int> rowSelected_;
};
