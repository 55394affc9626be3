#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <memory>

// The focus flag of a declarative button, as its keyboard bridge writes it.
using FocusBinding = std::function<void(bool)>;

// The keyboard bridge of a declarative button whose own focus handling is off: an
// invisible view of the button's frame, behind its content, that takes part in the
// key-view loop. It writes the focus flag (true only under full keyboard access, so a
// button focused without it shows no ring), runs onKeyPress on Return and Space, and
// onFocus when it gains focus under full keyboard access.
struct CombinedFocusableView {
  FocusBinding isFocused;
  std::function<void()> onKeyPress;
  std::function<void()> onFocus;

  // The bridge view itself: it draws nothing and has no subviews. The callbacks are
  // those given when it was made.
  class Coordinator : public NSView {
  public:
    Coordinator(FocusBinding isFocused, std::function<void()> onKeyPress, std::function<void()> onFocus);

    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Return (36) and Space (49), with any modifiers and repeats, run onKeyPress and
    // go no further; other keys go up the responder chain.
    void keyDown(const NSEvent& event) override;
    // A disabled button's bridge runs nothing.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    FocusBinding isFocused_;
    std::function<void()> onKeyPress_;
    std::function<void()> onFocus_;
    bool enabled_ = true;
  };

  std::shared_ptr<Coordinator> makeCoordinator() const;
};

struct KeyboardFocusAndActionModifier {
  FocusBinding isFocused;
  std::function<void()> onKeyPress;
  std::function<void()> onFocus;

  // Puts the bridge behind everything in the content, filling it, and answers it.
  std::shared_ptr<CombinedFocusableView::Coordinator> body(NSView& content) const;
};

std::shared_ptr<CombinedFocusableView::Coordinator> keyboardFocusAndAction(NSView& content, FocusBinding isFocused,
                                                                           std::function<void()> onKeyPress,
                                                                           std::function<void()> onFocus = {});

struct CGColor;

// The focus rings that the declarative buttons draw from their focus flag: the brand's
// secondary colour, 3 points wide, faded in and out over 0.5 s (ease-in-out).
namespace FocusRing {
inline constexpr CGFloat lineWidth = 3;
inline constexpr double fadeDuration = 0.5;
inline constexpr const char* fadeKey = "focusRingFade";
// The ring's colour at a step of its fade, 0 (clear) to 1 (shown), resolved in the
// current appearance.
CGColor color(CGFloat fade);
// Moves the view's fade value (registered under fadeKey) towards 1 or 0.
void fade(const std::shared_ptr<NSView>& view, bool focused);
} // namespace FocusRing
