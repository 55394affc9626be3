#pragma once

class NSView;

namespace detail {

// The view whose drawing is under way: attachment cells get it as their control view.
NSView* focusView();

// Makes `view` the focus view for the length of a view's drawing.
class FocusViewScope {
public:
  explicit FocusViewScope(NSView* view);
  ~FocusViewScope();
  FocusViewScope(const FocusViewScope&) = delete;
  FocusViewScope& operator=(const FocusViewScope&) = delete;

private:
  NSView* previous_;
};

} // namespace detail
