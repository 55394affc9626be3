#pragma once

#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <memory>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BasicView;
class FiltersViewController;
class HighlighterButton;
class JQHighlighter;
class NSLayoutConstraint;
class NSScrollView;

// The more-highlighters popup of the Highlights & Notes filter bar: the filter text and
// a grid of swatches for the highlighters without a swatch in the bar, six to a row,
// three rows visible. One instance serves every opening.
class FilterOverflowViewController : public NSViewController, public PopupsViewController {
public:
  explicit FilterOverflowViewController(const NSCoder& coder);
  ~FilterOverflowViewController() override;

  static constexpr CGFloat maxWidth = 266;
  static constexpr CGFloat buttonSize = 34;
  static constexpr CGFloat buttonSpacing = 12;

  void loadView() override;
  void viewDidLoad() override;

  // Rebuilds the swatches from `startIndex` on and answers the popup's size.
  virtual NSSize configure(const std::vector<std::shared_ptr<JQHighlighter>>& highlighters, std::size_t startIndex,
                           const std::shared_ptr<JQHighlighter>& selected,
                           const std::shared_ptr<FiltersViewController>& filtersViewController, const std::string& text);
  // A swatch's press: filters by its highlighter through the bar and closes the popup.
  virtual void highlightSelected(const std::shared_ptr<NSObject>& sender);
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { popupDelegate_ = delegate; }

  // The swatch under the pointer, as it enters and as it leaves.
  PassthroughSubject<std::shared_ptr<BasicButton>> enteredTrackingArea;
  PassthroughSubject<std::shared_ptr<BasicButton>> leftTrackingArea;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicTextField> selectedHighlightTextField() const { return selectedHighlightTextField_.get(); }
  std::shared_ptr<NSScrollView> highlightersScrollView() const { return highlightersScrollView_.get(); }
  std::shared_ptr<BasicView> highlightersView() const { return highlightersView_.get(); }
  std::shared_ptr<NSLayoutConstraint> scrollViewHeightConstraint() const { return scrollViewHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> scrollViewWidthConstraint() const { return scrollViewWidthConstraint_.get(); }
  const std::vector<std::shared_ptr<HighlighterButton>>& highlightButtons() const { return highlightButtons_; }

private:
  NSSize buildHighlighterButtons(std::size_t startIndex, const std::shared_ptr<JQHighlighter>& selected);
  CGFloat widestText(std::size_t startIndex) const;
  std::shared_ptr<HighlighterButton> makeHighlighterButton(const std::shared_ptr<JQHighlighter>& highlighter,
                                                           bool selected, NSRect frame);

  std::shared_ptr<BasicView> theView_;
  weak<BasicTextField> selectedHighlightTextField_;
  weak<NSScrollView> highlightersScrollView_;
  weak<BasicView> highlightersView_;
  weak<NSLayoutConstraint> scrollViewHeightConstraint_;
  weak<NSLayoutConstraint> scrollViewWidthConstraint_;

  std::vector<std::shared_ptr<HighlighterButton>> highlightButtons_;
  std::vector<std::shared_ptr<JQHighlighter>> highlighters_;
  std::weak_ptr<PopupsProtocol> popupDelegate_;
  std::weak_ptr<FiltersViewController> filtersViewController_;
  std::vector<AnyCancellable> subscriptions_;
};
