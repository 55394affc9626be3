#include "platform/appkit/app/EnvironmentValues.h"

#include <array>
#include <cmath>

ContentSizeCategory EnvironmentValues::category(CGFloat textSizeFactor)
{
  // Body text of each step relative to the standard 17 points: 14, 15, 16, 17, 19, 21, 23.
  static constexpr std::array<CGFloat, 7> factors{14.0 / 17, 15.0 / 17, 16.0 / 17, 1, 19.0 / 17, 21.0 / 17, 23.0 / 17};
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < factors.size(); ++i)
    if (std::abs(factors[i] - textSizeFactor) < std::abs(factors[nearest] - textSizeFactor))
      nearest = i;
  return ContentSizeCategory(nearest);
}
