#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>

class ArrowView;
class NSLayoutConstraint;
class NSMutableParagraphStyle;
class NSTextField;
class NSTrackingArea;
class NSView;
class Popovers;

// The content of the bubble above a slider's knob: one centred line of text on a light
// panel whose popover frame and arrow take the panel's colour. The owner shows, moves
// and hides the popover. Scene "SliderTooltipViewController" of the "Book" storyboard.
class SliderTooltipViewController : public NSViewController {
public:
  static constexpr CGFloat maximumWidth = 600;

  // Shows the bubble's popover at `anchor` in its source view, or the popup there.
  static void showBubble(Popovers& bubble, NSRect anchor);
  static void hideBubble(Popovers* bubble);
  // The pointer tracking a slider needs to show its bubble over the knob, added to it.
  static std::shared_ptr<NSTrackingArea> trackPointer(NSView& slider);

  explicit SliderTooltipViewController(const NSCoder& coder);
  ~SliderTooltipViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Sets the text and a width that fits it (at most maximumWidth), and answers that
  // width. The minimum width is not applied: the bubble always fits its text.
  CGFloat showText(const std::string& text, CGFloat minWidth);

  std::shared_ptr<ArrowView> mainView() const { return mainView_; }
  std::shared_ptr<NSTextField> label() const { return label_.get(); }
  std::shared_ptr<NSLayoutConstraint> labelWidthConstraint() const { return labelWidthConstraint_.get(); }

private:
  std::shared_ptr<ArrowView> mainView_;
  weak<NSTextField> label_;
  weak<NSLayoutConstraint> labelWidthConstraint_;
  weak<NSLayoutConstraint> labelHeightConstraint_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphCenterStyle_;
};
