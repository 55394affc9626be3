#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>

namespace Declarative {
// The padding the framework puts on each edge of a view padded without a length.
inline constexpr CGFloat defaultPadding = 16;
// The space a stack leaves between its views unless told otherwise.
inline constexpr CGFloat defaultSpacing = 8;
} // namespace Declarative

// What a button style draws from: the button's label and whether it is held down.
struct ButtonStyleConfiguration {
  std::shared_ptr<NSView> label;
  bool isPressed = false;
};

// A declarative Button in the plain (or borderless) style: what the caller puts in it
// is its label and its only look. While the mouse is held down on it the label dims,
// and a release over it runs the action. Disabled, it dims further and runs nothing.
// It never takes keyboard focus: declarative buttons that work from the keyboard carry
// their own bridge. Spoken as a button with the label its owner gives it.
class PlainButton : public NSView {
public:
  static constexpr CGFloat pressedOpacity = 0.6;
  static constexpr CGFloat disabledOpacity = 0.4;

  PlainButton(NSRect frame, std::function<void()> action);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isPressed() const { return pressed_; }
  // Shows the pressed look, or takes it away, without the mouse (as a push button's
  // highlight does).
  void highlight(bool pressed);
  // A button style of its own (rather than the plain one) shows no pressed look.
  bool dimsWhenPressed() const { return dimsWhenPressed_; }
  void setDimsWhenPressed(bool dims);

  // The button takes the clicks on its label.
  NSView* hitTest(NSPoint point) override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;

private:
  bool contains(const NSEvent& event) const;
  void setPressed(bool pressed);
  void updateOpacity();

  std::function<void()> action_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool dimsWhenPressed_ = true;
};
