#pragma once

#include "platform/appkit/graphics/NSAppearance.h"

#include <functional>
#include <memory>

// The application-wide appearance: NSApp.appearance (none follows the system), the
// system setting fed by the platform settings, and the resulting effective
// appearance with its observers. NSApplication forwards its members here.
class ApplicationAppearance {
public:
  // Removes its observer when invalidated or destroyed.
  class Observation {
  public:
    Observation() = default;
    explicit Observation(int id) : id_(id) {}
    Observation(Observation&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() { invalidate(); }
    void invalidate();

  private:
    int id_ = 0;
  };

  static std::shared_ptr<NSAppearance> appearance();
  static void setAppearance(std::shared_ptr<NSAppearance> appearance);

  static bool systemIsDark();
  static void setSystemIsDark(bool dark);

  // Always aqua or darkAqua.
  static std::shared_ptr<NSAppearance> effectiveAppearance();

  // Called on the main thread after each change of the effective appearance, never
  // for the value at the time of registration. Observers run in registration order.
  [[nodiscard]] static Observation observeEffectiveAppearance(std::function<void()> changed);
};
