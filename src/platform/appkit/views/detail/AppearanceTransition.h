#pragma once

#include <memory>
#include <vector>

class NSView;
class NSViewController;
class NSWindow;

namespace detail {

// Tells the view controllers of a subtree that their views appear or disappear:
// the "will" calls on construction, the "did" calls in finish(). A subtree appears
// when it enters a window on screen (or its window is ordered in) and disappears
// when it leaves one (or its window is ordered out); moving within one window, or
// between windows off screen, tells nothing.
class AppearanceTransition {
public:
  // `windowOrdering`: the window itself is being ordered in (to) or out (from).
  AppearanceTransition(const NSView& root, NSWindow* from, NSWindow* to, bool windowOrdering = false);
  ~AppearanceTransition();
  AppearanceTransition(const AppearanceTransition&) = delete;
  AppearanceTransition& operator=(const AppearanceTransition&) = delete;

  void finish();

private:
  std::vector<std::shared_ptr<NSViewController>> controllers_;
  bool appearing_ = false;
  bool disappearing_ = false;
  bool finished_ = false;
};

} // namespace detail
