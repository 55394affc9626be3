#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

#include "core/mac/ui/declarative/KeyboardFocusableButton.h"

class NSColor;
class NSTextField;
class PlainButton;

// A bare title that grows from 14 to 16 points under the pointer, in a frame of
// exactly width by height (neighbours never move). Click, Return and Space run the
// action; while its bridge holds keyboard focus under full keyboard access a square
// ring lies inside the button's edge. Main thread only.
class TextButton : public NSView {
public:
  static constexpr CGFloat restingFontSize = 14;
  static constexpr CGFloat hoveredFontSize = 16;

  TextButton(std::string title, CGFloat width, CGFloat height, std::shared_ptr<NSColor> foregroundColor,
             std::function<void()> action);
  void didMake() override;

  bool isButtonFocused() const { return isButtonFocused_; }
  bool hovered() const { return hovered_; }
  const std::string& title() const { return title_; }
  // The framework button (the title with its padding) and its keyboard bridge.
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<CombinedFocusableView::Coordinator>& focusBridge() const { return bridge_; }
  const std::shared_ptr<NSTextField>& titleLabel() const { return label_; }
  CGFloat focusRingFade() const { return fade_; }
  // The framework's disabled state: dimmed, and neither clicks nor keys run the action.
  void setEnabled(bool enabled);

  // The hover handler: the pointer entered (true) or left the button.
  void onHover(bool hovering);
  void viewDidChangeEffectiveAppearance() override;

private:
  void setButtonFocused(bool focused);
  void layOut();
  void updateRing();

  bool isButtonFocused_ = false;
  bool hovered_ = false;
  std::string title_;
  CGFloat width_;
  CGFloat height_;
  std::shared_ptr<NSColor> foregroundColor_;
  std::function<void()> action_;
  CGFloat fade_ = 0;
  std::shared_ptr<NSView> ringHolder_;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<NSTextField> label_;
  std::shared_ptr<CombinedFocusableView::Coordinator> bridge_;
};
