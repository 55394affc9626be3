#pragma once

#include <memory>

class NSAppearance;

namespace detail {

// Makes an appearance current (what dynamic colours resolve against) for its
// lifetime, then puts back exactly what was set before.
class AppearanceScope {
public:
  explicit AppearanceScope(std::shared_ptr<NSAppearance> appearance);
  ~AppearanceScope();
  AppearanceScope(const AppearanceScope&) = delete;
  AppearanceScope& operator=(const AppearanceScope&) = delete;

private:
  std::shared_ptr<NSAppearance> previous_;
};

} // namespace detail
