#pragma once

#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>
#include <string>

class CALayer;
class NSImage;
class NSImageView;
class PlainButton;

// A small round icon button, 24 points across: the icon at 18 points tinted in the
// bright text colour (again at each change of appearance), a disc behind it under the
// pointer, a tool tip as its only text. Click, Return and Space run the action; while
// its bridge holds keyboard focus under full keyboard access a 3-point ring circles
// it, and focusMe runs. Main thread only.
class MouseCircleButton : public NSView {
public:
  static constexpr CGFloat side = 24;
  static constexpr CGFloat iconSide = 18;

  MouseCircleButton(bool hovered, std::string toolTip, std::function<void()> action,
                    std::shared_ptr<NSImage> baseImage, std::function<void()> focusMe);
  void didMake() override;

  bool isButtonFocused() const { return isButtonFocused_; }
  bool hovered() const { return hovered_; }
  // The icon as drawn: empty until the button is first in a window.
  const std::shared_ptr<NSImage>& tintedImage() const { return tintedImage_; }
  const std::shared_ptr<NSImage>& baseImage() const { return baseImage_; }
  const std::shared_ptr<PlainButton>& button() const { return button_; }
  const std::shared_ptr<CombinedFocusableView::Coordinator>& focusBridge() const { return bridge_; }
  const std::shared_ptr<NSImageView>& iconView() const { return iconView_; }
  CGFloat focusRingFade() const { return fade_; }
  // The framework's disabled state: dimmed, and neither clicks nor keys run the action.
  void setEnabled(bool enabled);

  void viewDidMoveToWindow() override;
  // The hover handler: the pointer entered (true) or left the button.
  void onHover(bool hovering);
  void viewDidChangeEffectiveAppearance() override;

private:
  void setButtonFocused(bool focused);
  void tintIcon();
  void updateLook();

  bool isButtonFocused_ = false;
  bool hovered_;
  std::shared_ptr<NSImage> tintedImage_;
  std::string toolTip_;
  std::function<void()> action_;
  std::shared_ptr<NSImage> baseImage_;
  std::function<void()> focusMe_;
  CGFloat fade_ = 0;
  std::shared_ptr<CALayer> ring_;
  std::shared_ptr<PlainButton> button_;
  std::shared_ptr<NSImageView> iconView_;
  std::shared_ptr<CombinedFocusableView::Coordinator> bridge_;
};
