#pragma once

#include <string>

// Pacing of an animation: a cubic Bézier curve from (0, 0) to (1, 1).
class CAMediaTimingFunction {
public:
  enum class Name { linear, easeIn, easeOut, easeInEaseOut, defaultTiming };

  explicit CAMediaTimingFunction(Name name = Name::linear);
  CAMediaTimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

  // Progress of the value at the fraction `t` of the duration.
  double evaluate(double t) const;

  friend bool operator==(const CAMediaTimingFunction&, const CAMediaTimingFunction&) = default;

private:
  double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};
