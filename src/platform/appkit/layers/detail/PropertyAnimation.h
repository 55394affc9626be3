#pragma once

#include "platform/appkit/layers/CAMediaTimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace detail {

// Whether an animation group is open (runAnimationGroup's changes, or between
// beginGrouping and endGrouping).
bool insideAnimationGroup();

// Steps a set of numbers from their current values to targets on the main scheduler,
// 60 steps a second, in the current animation group. A new animation of the same
// owner and key replaces a running one. The final values are set by an item queued
// at the start, so they land before the group's completion handler.
class PropertyAnimation {
public:
  using Apply = std::function<void(const std::vector<double>&)>;

  static void start(const void* owner, const std::string& key, std::vector<double> from, std::vector<double> to,
                    Apply apply, std::function<void()> finished = {});
  static void cancel(const void* owner, const std::string& key);
  static bool isRunning(const void* owner, const std::string& key);
};

} // namespace detail
