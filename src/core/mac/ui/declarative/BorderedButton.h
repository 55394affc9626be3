#pragma once

#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

class CALayer;
class NSColor;
class NSTextField;
class PlainButton;

// A title on a rounded shape of exactly width by height (corner radius 20) with a blue
// outline in every state, 2 points at the standard text size and growing with it. Under the pointer the fill and title colours
// swap. Click, Return and Space run the action; while its bridge holds keyboard focus
// under full keyboard access a 3-point ring lies on the outline, over the blue one.
// Main thread only.
class BorderedButton : public NSView {
public:
  static constexpr CGFloat cornerRadius = 20;
  // At the standard text size.
  static constexpr CGFloat borderWidth = 2;

  BorderedButton(std::string title, CGFloat width, CGFloat height, std::shared_ptr<NSColor> foregroundColor,
                 std::shared_ptr<NSColor> backgroundColor, std::function<void()> action);
  void didMake() override;

  bool isButtonFocused() const { return isButtonFocused_; }
  bool hovered() const { return hovered_; }
  const std::string& title() const { return title_; }
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<CombinedFocusableView::Coordinator>& focusBridge() const { return bridge_; }
  const std::shared_ptr<NSTextField>& titleLabel() const { return label_; }
  // The fill colour and title colour now shown.
  const std::shared_ptr<NSColor>& fillColor() const { return hovered_ ? foregroundColor_ : backgroundColor_; }
  const std::shared_ptr<NSColor>& titleColor() const { return hovered_ ? backgroundColor_ : foregroundColor_; }
  CGFloat focusRingFade() const { return fade_; }
  // The outline's width at the text size the button was made for.
  CGFloat scaledBorderWidth() const { return scaledBorderWidth_; }
  // The framework's disabled state: dimmed, and neither clicks nor keys run the action.
  void setEnabled(bool enabled);

  // The hover handler: the pointer entered (true) or left the button.
  void onHover(bool hovering);
  void viewDidChangeEffectiveAppearance() override;
  void viewDidMoveToWindow() override;

private:
  void centreTitle();
  void setButtonFocused(bool focused);
  void updateLook();

  bool isButtonFocused_ = false;
  bool hovered_ = false;
  std::string title_;
  CGFloat width_;
  CGFloat height_;
  std::shared_ptr<NSColor> foregroundColor_;
  std::shared_ptr<NSColor> backgroundColor_;
  std::function<void()> action_;
  CGFloat fade_ = 0;
  CGFloat scaledBorderWidth_;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<NSTextField> label_;
  std::shared_ptr<CALayer> outline_;
  std::shared_ptr<CALayer> ring_;
  std::shared_ptr<CombinedFocusableView::Coordinator> bridge_;
};
