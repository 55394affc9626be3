#pragma once

#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicView;
class DisclosureButton;
class NSLayoutConstraint;
class NSTextField;

// A chapter row of an outline: a disclosure button before the chapter's title. It
// decides nothing about expansion: presses, Tab, Shift-Tab and the arrows go to its
// owner's callbacks. A chapter listed without children (no expanded flag) has no
// disclosure button and no focusable item. Main thread.
class DisclosureChapterCellView : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using Callback = std::function<void()>;

  using BasicTableCellView::BasicTableCellView;

  void setDisclosureState(bool expanded) override;
  // The button's tool tip, label and value say the chapter and its state.
  virtual void updateDisclosureAccessibility();
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<DisclosureButton> disclosureButton() const { return disclosureButton_.get(); }
  std::shared_ptr<NSTextField> titleTextField() const { return titleTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleTextHeightConstraint() const { return titleTextHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleTextFieldTrailingConstraint() const
  {
    return titleTextFieldTrailingConstraint_.get();
  }
  const std::string& titleText() const { return titleText_; }

protected:
  struct Outlets {
    std::shared_ptr<BasicView> root;
    std::shared_ptr<DisclosureButton> chevron;
    std::shared_ptr<NSTextField> title;
    std::shared_ptr<NSLayoutConstraint> titleHeight, titleTrailing;
  };
  void setOutlets(const Outlets& outlets);

  // For each configuration: the title and the key callbacks; ends the earlier
  // configuration's subscriptions.
  void beginConfiguration(const std::string& title, Callback tabMethod, Callback backtabMethod,
                          Callback upArrowMethod, Callback downArrowMethod);
  // The button's animation and images on a white row.
  void prepareLook();
  // Shows the button in its state, or hides it without one; a press of the button or
  // the row runs `pressed`, then updates the button's accessibility.
  void showDisclosure(std::optional<bool> expanded, Callback pressed);
  // Hover turns the button's image; the keys reach the callbacks.
  void bindTrackingAndKeys();
  // The title's height on at most two lines in the width it has beside the button.
  CGFloat fittingTitleHeight() const;

  Cancellables subscriptions_;

private:
  weak<BasicView> theView_;
  weak<DisclosureButton> disclosureButton_;
  weak<NSTextField> titleTextField_;
  weak<NSLayoutConstraint> titleTextHeightConstraint_;
  weak<NSLayoutConstraint> titleTextFieldTrailingConstraint_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback upArrowMethod_;
  Callback downArrowMethod_;
  std::string titleText_;
};
