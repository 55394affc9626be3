#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicButton;
class BasicView;
class NSLayoutConstraint;

// A hit row of the Search panel's result lists: the row's own views on a root view that
// fills it, the current-hit bar at its left and the line under it. It decides nothing:
// a press of its button or of the row, Tab and Shift-Tab go to its owner's callbacks,
// which each configure replaces. Main thread.
class ResultItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;

  // The room a wide button leaves in the row.
  static constexpr CGFloat horizontalRoom = 51;

  virtual void setCurrentPage();
  virtual void clearCurrentPage();
  // A new width refits the row's own views.
  void setFrame(NSRect frame) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  const std::string& labelText() const { return labelText_; }

protected:
  using BasicTableCellView::BasicTableCellView;

  // A root view filling the row, for the row's own views.
  static std::shared_ptr<BasicView> placeRoot(ResultItemCellView& cell);
  // The bar and the bottom line, over the row's own views.
  static void placeLines(ResultItemCellView& cell, const std::shared_ptr<BasicView>& root);
  // A button across the row from the top, its text in line with the chapter row's
  // title; the row follows its height and `spaceBelow`. Returns the button's height
  // constraint.
  static std::shared_ptr<NSLayoutConstraint> placeWideButton(const std::shared_ptr<BasicView>& root,
                                                             const std::shared_ptr<BasicButton>& button,
                                                             CGFloat height, CGFloat spaceBelow);
  static constexpr CGFloat leadingRoom = 44;

  virtual void widthChanged() = 0;

  // The owner's callbacks, and the subscriptions of the previous configure gone.
  void setCallbacks(Callback actionMethod, Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  // The plain background, the bar shown when current, and the label read out.
  void showMarks(const std::string& label, bool isCurrentPage);
  void showBottomLine(bool shown);
  // A press of the button or of the row runs the action; Tab and Shift-Tab on the root
  // go to their callbacks.
  void bindActionAndKeys(const BasicButton& button);
  void tellResized() const;

  Cancellables subscriptions_;

private:
  weak<BasicView> theView_;
  weak<BasicBox> currentPageLine_;
  weak<BasicBox> bottomLine_;
  Callback actionMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback resizedMethod_;
  std::string labelText_;
};
