#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicView;
class ButtonWithImageSpace;
class HighlightersCoordinator;
class JQHighlighter;
class NSLayoutConstraint;
class PopupWindows;

// One row of "My Highlighters": the highlighter's swatch and name, which open its edit
// popup, and "Delete", which opens the remove popup (disabled for the last one). The
// row's index is published when Delete takes the keyboard focus. Main thread.
class ManageHighlighterItemViewController : public NSViewController {
public:
  explicit ManageHighlighterItemViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;

  void populate(const std::shared_ptr<JQHighlighter>& highlighter,
                const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                const std::shared_ptr<PopupWindows>& popup,
                const std::vector<std::shared_ptr<JQHighlighter>>& existingHighlighters, int tableRow);
  // Makes the window key and the title button the next key view before Delete.
  void focusTitleButton();

  const PassthroughSubject<int>& focusMe() const { return focusMe_; }
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<ButtonWithImageSpace> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<BasicButton> deleteButton() const { return deleteButton_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> deleteButtonWidthConstraint() const { return deleteButtonWidthConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> innerViewHeightConstraint() const { return innerViewHeightConstraint_.get(); }
  const std::shared_ptr<JQHighlighter>& highlighter() const { return highlighter_; }
  int tableRow() const { return tableRow_; }

  // "%@ %@ Highlighter %@": colour word, "Public" or nothing, label.
  static std::string describe(const JQHighlighter& highlighter, const std::string& format);

private:
  std::weak_ptr<ManageHighlighterItemViewController> weakSelf()
  {
    return std::static_pointer_cast<ManageHighlighterItemViewController>(shared_from_this());
  }

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<NSLayoutConstraint> innerViewHeightConstraint_;
  weak<BasicBox> bottomLine_;
  weak<ButtonWithImageSpace> titleButton_;
  weak<BasicButton> deleteButton_;
  weak<NSLayoutConstraint> deleteButtonWidthConstraint_;
  PassthroughSubject<int> focusMe_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::shared_ptr<JQHighlighter> highlighter_;
  int tableRow_ = 0;
  std::vector<std::shared_ptr<JQHighlighter>> existingHighlighters_;
  Cancellables subscriptions_;
  std::shared_ptr<PopupWindows> currentPopup_;
};
