#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <vector>

class BasicButton;
class BasicScrollView;
class BasicView;
class FlippedClipped;
class HighlighterListViewModel;
class HighlightersCoordinator;
class JQHighlighter;
class NSStackView;
class NSStoryboard;
class NSTextField;
class PopupWindows;

// The "Highlighters" tab of the reader preferences: the Fast Highlight switch, a row for
// each of the user's own named highlighters, and "Add New Highlighter". Main thread.
class ManageHighlightersViewController : public NSViewController {
public:
  explicit ManageHighlightersViewController(const NSCoder& coder);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  void populate(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel);
  void bindHighlighters();
  void reloadRows();
  void scrollToOffset(CGFloat y);

  // The preferences popup showing the tab; its sheets open from it.
  std::shared_ptr<PopupWindows> currentPopup;

  std::shared_ptr<BasicButton> fastHighlightingButton() const { return fastHighlightingButton_.get(); }
  std::shared_ptr<BasicButton> addNewButton() const { return addNewButton_.get(); }
  std::shared_ptr<NSTextField> myHighlightsLabel() const { return myHighlightsLabel_.get(); }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<NSStackView> itemsStackView() const { return itemsStackView_.get(); }
  const std::vector<std::shared_ptr<JQHighlighter>>& highlighters() const { return highlighters_; }

private:
  std::weak_ptr<ManageHighlightersViewController> weakSelf()
  {
    return std::static_pointer_cast<ManageHighlightersViewController>(shared_from_this());
  }
  void bindInputs();
  void updateFastHighlightingState();
  void removeAllRows();
  void addRow(const std::shared_ptr<NSViewController>& row);
  void addRowView(const std::shared_ptr<NSView>& rowView);
  NSStoryboard& highlightersStoryboard();

  weak<BasicButton> fastHighlightingButton_;
  weak<NSTextField> myHighlightsLabel_;
  weak<BasicScrollView> scrollView_;
  weak<FlippedClipped> clipView_;
  weak<NSStackView> itemsStackView_;
  weak<BasicView> itemsView_;
  weak<BasicButton> addNewButton_;
  std::weak_ptr<HighlightersCoordinator> highlightersCoordinator_;
  std::weak_ptr<HighlighterListViewModel> highlighterListViewModel_;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters_;
  std::shared_ptr<NSStoryboard> highlightersStoryboard_;
  Cancellables subscriptions_;
  Cancellables listSubscriptions_;
};
