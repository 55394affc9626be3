#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSLayoutConstraint;
class NSView;
enum class NSLayoutAttribute;

// One attribute of a view, from which constraints are made (inactive, as on the
// platform). The three kinds cannot be mixed: x with x, y with y, sizes with sizes.
class NSLayoutAnchor {
public:
  NSLayoutAnchor(std::weak_ptr<NSView> view, NSLayoutAttribute attribute) : view_(std::move(view)), attribute_(attribute)
  {
  }
  std::shared_ptr<NSView> item() const { return view_.lock(); }
  NSLayoutAttribute attribute() const { return attribute_; }

protected:
  std::shared_ptr<NSLayoutConstraint> make(int relation, const NSLayoutAnchor* other, CGFloat multiplier,
                                           CGFloat constant) const;

private:
  std::weak_ptr<NSView> view_;
  NSLayoutAttribute attribute_;
};

template <class Self>
class NSLayoutPositionAnchor : public NSLayoutAnchor {
public:
  using NSLayoutAnchor::NSLayoutAnchor;
  std::shared_ptr<NSLayoutConstraint> constraintEqualTo(const Self& anchor, CGFloat constant = 0) const
  {
    return make(0, &anchor, 1, constant);
  }
  std::shared_ptr<NSLayoutConstraint> constraintGreaterThanOrEqualTo(const Self& anchor, CGFloat constant = 0) const
  {
    return make(1, &anchor, 1, constant);
  }
  std::shared_ptr<NSLayoutConstraint> constraintLessThanOrEqualTo(const Self& anchor, CGFloat constant = 0) const
  {
    return make(-1, &anchor, 1, constant);
  }
};

class NSLayoutXAxisAnchor : public NSLayoutPositionAnchor<NSLayoutXAxisAnchor> {
public:
  using NSLayoutPositionAnchor::NSLayoutPositionAnchor;
};

class NSLayoutYAxisAnchor : public NSLayoutPositionAnchor<NSLayoutYAxisAnchor> {
public:
  using NSLayoutPositionAnchor::NSLayoutPositionAnchor;
};

class NSLayoutDimension : public NSLayoutPositionAnchor<NSLayoutDimension> {
public:
  using NSLayoutPositionAnchor::NSLayoutPositionAnchor;
  std::shared_ptr<NSLayoutConstraint> constraintEqualTo(const NSLayoutDimension& anchor, CGFloat multiplier,
                                                        CGFloat constant) const
  {
    return make(0, &anchor, multiplier, constant);
  }
  using NSLayoutPositionAnchor::constraintEqualTo;
  std::shared_ptr<NSLayoutConstraint> constraintEqualToConstant(CGFloat constant) const
  {
    return make(0, nullptr, 1, constant);
  }
  std::shared_ptr<NSLayoutConstraint> constraintGreaterThanOrEqualToConstant(CGFloat constant) const
  {
    return make(1, nullptr, 1, constant);
  }
  std::shared_ptr<NSLayoutConstraint> constraintLessThanOrEqualToConstant(CGFloat constant) const
  {
    return make(-1, nullptr, 1, constant);
  }
};
