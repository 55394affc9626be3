#pragma once

#include <memory>

// A pointer shape. Shapes are shared: the same object for the same kind.
class NSCursor {
public:
  enum class Kind { arrow, pointingHand, iBeam, resizeLeftRight, resizeUpDown, openHand, closedHand };

  static std::shared_ptr<NSCursor> arrow();
  static std::shared_ptr<NSCursor> pointingHand();
  static std::shared_ptr<NSCursor> iBeam();
  static std::shared_ptr<NSCursor> resizeLeftRight();
  static std::shared_ptr<NSCursor> resizeUpDown();

  Kind kind() const { return kind_; }

  explicit NSCursor(Kind kind) : kind_(kind) {}

private:
  Kind kind_;
};
