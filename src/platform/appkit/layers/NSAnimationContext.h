#pragma once

#include "platform/appkit/layers/CAMediaTimingFunction.h"

#include <functional>
#include <optional>

// A group of animated changes. Values set through animator proxies inside a group
// animate from their current value over the group's duration; the completion handler
// always runs on a later main-queue turn once the duration has passed.
class NSAnimationContext {
public:
  static void runAnimationGroup(const std::function<void(NSAnimationContext&)>& changes,
                                std::function<void()> completionHandler = {});
  static void beginGrouping();
  static void endGrouping();
  // The innermost open group, else the implicit one (0.25 s).
  static NSAnimationContext& current();

  double duration() const { return duration_; }
  void setDuration(double duration) { duration_ = duration; }
  const std::optional<CAMediaTimingFunction>& timingFunction() const { return timingFunction_; }
  void setTimingFunction(std::optional<CAMediaTimingFunction> function) { timingFunction_ = function; }
  bool allowsImplicitAnimation() const { return allowsImplicitAnimation_; }
  void setAllowsImplicitAnimation(bool allows) { allowsImplicitAnimation_ = allows; }
  const std::function<void()>& completionHandler() const { return completionHandler_; }
  void setCompletionHandler(std::function<void()> handler) { completionHandler_ = std::move(handler); }

private:
  double duration_ = 0.25;
  std::optional<CAMediaTimingFunction> timingFunction_;
  bool allowsImplicitAnimation_ = false;
  std::function<void()> completionHandler_;
};
