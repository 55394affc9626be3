#pragma once

// Wiring the declarative buttons share; included by their sources only.

#include "core/mac/ui/declarative/KeyboardFocusableButton.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/foundation/MainThread.h"

#include <functional>
#include <memory>

namespace ButtonPlumbing {

// The action as a button runs it from a click or a key: on the main thread (asserted
// under `where`), nothing when empty.
inline std::function<void()> onMainThread(const char* where, std::function<void()> action)
{
  return [where, action = std::move(action)] {
    assertMainThread(where);
    if (action)
      action();
  };
}

// A call of the button's `member`, made only while the button lives (the framework
// keeps these handlers beyond it).
template <class Button>
std::function<void(bool)> whileAlive(Button& button, void (Button::*member)(bool))
{
  std::weak_ptr<Button> weakButton = std::static_pointer_cast<Button>(button.shared_from_this());
  return [weakButton, member](bool value) {
    if (auto self = weakButton.lock())
      ((*self).*member)(value);
  };
}

// The pointer entering (true) and leaving the button, sent to its hover handler.
template <class Button>
void forwardHover(Button& button, void (Button::*onHover)(bool))
{
  Declarative::onHover(button, whileAlive(button, onHover));
}

// Sets a hover or focus flag; false when it had the value already.
inline bool change(bool& flag, bool value)
{
  if (flag == value)
    return false;
  flag = value;
  return true;
}

// Sets the focus flag and fades the button's ring towards it.
inline void setFocused(NSView& button, bool& isFocused, bool focused)
{
  if (change(isFocused, focused))
    FocusRing::fade(std::static_pointer_cast<NSView>(button.shared_from_this()), focused);
}

// The ring's fade, animated under FocusRing::fadeKey; `changed` runs at each step.
inline void animateRing(NSView& button, CGFloat& fade, std::function<void()> changed)
{
  button.registerAnimatableKey(
      FocusRing::fadeKey, [&fade] { return fade; },
      [&fade, changed = std::move(changed)](CGFloat value) {
        fade = value;
        changed();
      });
}

} // namespace ButtonPlumbing
