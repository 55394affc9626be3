#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>

class BasicButton;
class BasicView;
class NSAttributedString;
class NSImageView;
class NSLayoutConstraint;
class NSTextField;

// The "Study Tip" row under a new card of an empty deck: a framed box with the tinted
// tip icon, the heading and an instructions text shown as a button's title; a press on
// the instructions runs the row's action. The row grows with its texts: both heights
// follow the row's width whenever it changes. Main thread.
class FlashcardToolTipCellView : public BasicTableCellView {
public:
  using ActionMethod = std::function<void()>;

  static constexpr const char* identifier = "FlashcardToolTipCellView";
  // The box's inset in the row and the fixed parts of its height.
  static constexpr CGFloat rowMargin = 6;
  static constexpr CGFloat textsTop = 14;
  static constexpr CGFloat textsGap = 4;
  static constexpr CGFloat textsBottom = 12;

  explicit FlashcardToolTipCellView(NSRect frame = {});
  explicit FlashcardToolTipCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the table makes it.
  static std::shared_ptr<FlashcardToolTipCellView> makeWithViews();

  virtual void updateHeights();
  virtual void bindInputs();
  virtual void configure(const NSAttributedString& instructions, ActionMethod actionMethod);

  void setFrame(NSRect frame) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicView> imageBackgroundView() const { return imageBackgroundView_.get(); }
  std::shared_ptr<NSImageView> studyTipImageView() const { return studyTipImageView_.get(); }
  std::shared_ptr<NSTextField> studyTipHeaderTextField() const { return studyTipHeaderTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> studyTipHeaderHeightConstraint() const
  {
    return studyTipHeaderHeightConstraint_.get();
  }
  std::shared_ptr<BasicButton> studyTipInstructionsButton() const { return studyTipInstructionsButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> studyTipInstructionsHeightConstraint() const
  {
    return studyTipInstructionsHeightConstraint_.get();
  }

private:
  // The widths the texts are measured at, from the row's width.
  CGFloat textWidth() const;

  weak<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicView> imageBackgroundView_;
  weak<NSImageView> studyTipImageView_;
  weak<NSTextField> studyTipHeaderTextField_;
  weak<NSLayoutConstraint> studyTipHeaderHeightConstraint_;
  weak<BasicButton> studyTipInstructionsButton_;
  weak<NSLayoutConstraint> studyTipInstructionsHeightConstraint_;
  ActionMethod actionMethod_;
  Cancellables subscriptions_;
};
