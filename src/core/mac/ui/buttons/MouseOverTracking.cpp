#include "core/mac/ui/buttons/MouseOverTracking.h"

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>

void followMouseOver(BasicButton& button, Cancellables& subscriptions, std::function<void()> entered,
                     std::function<void()> left)
{
  subscriptions.clear();
  std::weak_ptr<NSObject> alive = button.shared_from_this();
  subscriptions.push_back(button.enteredTrackingArea().sink([alive, entered = std::move(entered)] {
    if (auto keep = alive.lock())
      entered();
  }));
  subscriptions.push_back(button.leftTrackingArea().sink([alive, left = std::move(left)](NSPoint) {
    if (auto keep = alive.lock())
      left();
  }));
  button.removeMouseTracking();
  button.trackMouseForDelegate();
}
