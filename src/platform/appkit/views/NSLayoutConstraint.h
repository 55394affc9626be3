#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSLayoutPriority.h"
#include "platform/foundation/NSObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NSView;
class NSLayoutConstraint;

enum class NSLayoutAttribute {
  notAnAttribute = 0,
  left = 1,
  right = 2,
  top = 3,
  bottom = 4,
  leading = 5,
  trailing = 6,
  width = 7,
  height = 8,
  centerX = 9,
  centerY = 10,
};

enum class NSLayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

struct NSLayoutFormatOptions {
  unsigned long rawValue = 0;
  static constexpr unsigned long alignAllLeft = 1ul << 1, alignAllRight = 1ul << 2, alignAllTop = 1ul << 3,
                                 alignAllBottom = 1ul << 4, alignAllLeading = 1ul << 5, alignAllTrailing = 1ul << 6,
                                 alignAllCenterX = 1ul << 9, alignAllCenterY = 1ul << 10,
                                 directionLeadingToTrailing = 0ul << 16, directionLeftToRight = 1ul << 16,
                                 directionRightToLeft = 2ul << 16;
  bool contains(unsigned long option) const { return (rawValue & option) == option; }
};

// constraint.animator(): the constant set inside an animation group steps there from
// its current value.
class NSLayoutConstraintAnimator {
public:
  explicit NSLayoutConstraintAnimator(std::shared_ptr<NSLayoutConstraint> constraint)
      : constraint_(std::move(constraint))
  {
  }
  void setConstant(CGFloat constant);

private:
  std::shared_ptr<NSLayoutConstraint> constraint_;
};

// firstItem.firstAttribute (relation) multiplier × secondItem.secondAttribute + constant.
// Items are held weakly; an active constraint is installed on the nearest common
// ancestor of its items, which holds it. Vertical positions grow downwards, as on the
// platform: a.top == b.bottom + 8 puts a 8 points below b, flipped views or not.
class NSLayoutConstraint : public NSObject {
public:
  using Views = std::map<std::string, std::shared_ptr<NSView>>;
  using Metrics = std::map<std::string, CGFloat>;

  // Throws std::invalid_argument for a combination without meaning (a width related
  // to a position, a position related to nothing, x to y).
  NSLayoutConstraint(const std::shared_ptr<NSView>& item, NSLayoutAttribute attribute, NSLayoutRelation relatedBy,
                     const std::shared_ptr<NSView>& toItem, NSLayoutAttribute toAttribute, CGFloat multiplier,
                     CGFloat constant);
  ~NSLayoutConstraint() override;

  // The constraints of one visual-format line: "H:|-[a(>=100)]-8-[b(==a)]-|",
  // "V:|[a]-(>=20@750)-[b]|", metrics by name, views by name. Throws
  // std::invalid_argument naming the position of a malformed line.
  static std::vector<std::shared_ptr<NSLayoutConstraint>> constraints(const std::string& visualFormat,
                                                                     NSLayoutFormatOptions options,
                                                                     const Metrics& metrics, const Views& views);
  static void activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

  bool isActive() const { return installedOn_ != nullptr; }
  void setActive(bool active);
  CGFloat constant() const { return constant_; }
  // Setting the current value changes nothing and marks nothing.
  void setConstant(CGFloat constant);
  NSLayoutPriority priority() const { return priority_; }
  void setPriority(NSLayoutPriority priority);
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  std::shared_ptr<NSView> firstItem() const { return firstItem_.lock(); }
  std::shared_ptr<NSView> secondItem() const { return secondItem_.lock(); }
  NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
  NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
  NSLayoutRelation relation() const { return relation_; }
  CGFloat multiplier() const { return multiplier_; }
  NSLayoutConstraintAnimator animator();
  // "Name:0x….width >= 100 (750)", the identifier first when there is one.
  std::string description() const override;

  // The view that holds the constraint while it is active.
  NSView* installedOn() const { return installedOn_; }

private:
  friend class NSView;

  std::weak_ptr<NSView> firstItem_;
  std::weak_ptr<NSView> secondItem_;
  NSLayoutAttribute firstAttribute_;
  NSLayoutAttribute secondAttribute_;
  NSLayoutRelation relation_;
  CGFloat multiplier_;
  CGFloat constant_;
  NSLayoutPriority priority_ = NSLayoutPriorityRequired;
  std::string identifier_;
  NSView* installedOn_ = nullptr;
};
