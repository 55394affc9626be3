#include "platform/appkit/views/NSLayoutConstraint.h"

#include "platform/appkit/layers/detail/PropertyAnimation.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/views/detail/VisualFormat.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

namespace {

enum class Axis { none, horizontal, vertical, size };

Axis axisOf(NSLayoutAttribute attribute)
{
  switch (attribute) {
  case NSLayoutAttribute::left:
  case NSLayoutAttribute::right:
  case NSLayoutAttribute::leading:
  case NSLayoutAttribute::trailing:
  case NSLayoutAttribute::centerX:
    return Axis::horizontal;
  case NSLayoutAttribute::top:
  case NSLayoutAttribute::bottom:
  case NSLayoutAttribute::centerY:
    return Axis::vertical;
  case NSLayoutAttribute::width:
  case NSLayoutAttribute::height:
    return Axis::size;
  case NSLayoutAttribute::notAnAttribute:
    break;
  }
  return Axis::none;
}

bool isDirectional(NSLayoutAttribute a) { return a == NSLayoutAttribute::leading || a == NSLayoutAttribute::trailing; }

bool isAbsoluteX(NSLayoutAttribute a) { return a == NSLayoutAttribute::left || a == NSLayoutAttribute::right; }

const char* attributeName(NSLayoutAttribute attribute)
{
  switch (attribute) {
  case NSLayoutAttribute::left:
    return "left";
  case NSLayoutAttribute::right:
    return "right";
  case NSLayoutAttribute::top:
    return "top";
  case NSLayoutAttribute::bottom:
    return "bottom";
  case NSLayoutAttribute::leading:
    return "leading";
  case NSLayoutAttribute::trailing:
    return "trailing";
  case NSLayoutAttribute::width:
    return "width";
  case NSLayoutAttribute::height:
    return "height";
  case NSLayoutAttribute::centerX:
    return "centerX";
  case NSLayoutAttribute::centerY:
    return "centerY";
  case NSLayoutAttribute::notAnAttribute:
    break;
  }
  return "notAnAttribute";
}

std::string formatNumber(double value)
{
  std::ostringstream out;
  out << value;
  return out.str();
}

NSView* commonAncestor(NSView* a, NSView* b)
{
  std::unordered_set<NSView*> chain;
  for (NSView* v = a; v; v = v->superview().get())
    chain.insert(v);
  for (NSView* v = b; v; v = v->superview().get())
    if (chain.count(v))
      return v;
  return nullptr;
}

} // namespace

NSLayoutConstraint::NSLayoutConstraint(const std::shared_ptr<NSView>& item, NSLayoutAttribute attribute,
                                       NSLayoutRelation relatedBy, const std::shared_ptr<NSView>& toItem,
                                       NSLayoutAttribute toAttribute, CGFloat multiplier, CGFloat constant)
    : firstItem_(item), secondItem_(toItem), firstAttribute_(attribute),
      secondAttribute_(toItem ? toAttribute : NSLayoutAttribute::notAnAttribute), relation_(relatedBy),
      multiplier_(multiplier), constant_(constant)
{
  const Axis first = axisOf(attribute);
  if (!item || first == Axis::none)
    throw std::invalid_argument("NSLayoutConstraint needs a first item and an attribute");
  if (!toItem) {
    if (first != Axis::size)
      throw std::invalid_argument(std::string("A constraint cannot make the ") + attributeName(attribute) +
                                  " position equal to a constant: it needs a second item");
    return;
  }
  const Axis second = axisOf(toAttribute);
  if (first != second)
    throw std::invalid_argument(std::string("A constraint cannot relate ") + attributeName(attribute) + " to " +
                                attributeName(toAttribute));
  if ((isDirectional(attribute) && isAbsoluteX(toAttribute)) || (isAbsoluteX(attribute) && isDirectional(toAttribute)))
    throw std::invalid_argument(std::string("A constraint cannot mix ") + attributeName(attribute) + " with " +
                                attributeName(toAttribute));
}

NSLayoutConstraint::~NSLayoutConstraint() = default;

std::vector<std::shared_ptr<NSLayoutConstraint>> NSLayoutConstraint::constraints(const std::string& visualFormat,
                                                                                 NSLayoutFormatOptions options,
                                                                                 const Metrics& metrics,
                                                                                 const Views& views)
{
  return detail::VisualFormat::constraints(visualFormat, options, metrics, views);
}

void NSLayoutConstraint::activate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
  for (const auto& constraint : constraints)
    if (constraint)
      constraint->setActive(true);
}

void NSLayoutConstraint::deactivate(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints)
{
  for (const auto& constraint : constraints)
    if (constraint)
      constraint->setActive(false);
}

void NSLayoutConstraint::setActive(bool active)
{
  assertMainThread("NSLayoutConstraint::setActive");
  auto self = std::static_pointer_cast<NSLayoutConstraint>(shared_from_this());
  if (!active) {
    if (installedOn_)
      installedOn_->uninstallConstraint(self);
    return;
  }
  if (installedOn_)
    return;
  auto first = firstItem();
  auto second = secondItem();
  if (!first || (secondAttribute_ != NSLayoutAttribute::notAnAttribute && !second))
    throw std::invalid_argument("Unable to activate " + description() + ": an item is gone");
  NSView* target = second ? commonAncestor(first.get(), second.get()) : first.get();
  if (!target)
    throw std::invalid_argument("Unable to activate " + description() +
                                ": its items have no common ancestor (they are in different view trees)");
  target->installConstraint(self);
}

void NSLayoutConstraint::setConstant(CGFloat constant)
{
  if (constant == constant_)
    return;
  constant_ = constant;
  if (!installedOn_)
    return;
  installedOn_->setNeedsLayout(true);
  if (auto* engine = installedOn_->layoutEngine())
    engine->constantChanged(*this);
}

void NSLayoutConstraint::setPriority(NSLayoutPriority priority)
{
  priority = std::clamp<NSLayoutPriority>(priority, 1, NSLayoutPriorityRequired);
  if (priority == priority_)
    return;
  priority_ = priority;
  if (!installedOn_)
    return;
  installedOn_->setNeedsLayout(true);
  if (auto* engine = installedOn_->layoutEngine())
    engine->priorityChanged(*this);
}

NSLayoutConstraintAnimator NSLayoutConstraint::animator()
{
  return NSLayoutConstraintAnimator(std::static_pointer_cast<NSLayoutConstraint>(shared_from_this()));
}

void NSLayoutConstraintAnimator::setConstant(CGFloat constant)
{
  auto constraint = constraint_;
  detail::PropertyAnimation::start(constraint.get(), "constant", {constraint->constant()}, {constant},
                                   [constraint](const std::vector<double>& v) { constraint->setConstant(v[0]); });
}

std::string NSLayoutConstraint::description() const
{
  auto name = [](const std::shared_ptr<NSView>& view) {
    return view ? detail::layoutItemName(*view) : std::string("(gone)");
  };
  std::string text;
  if (!identifier_.empty())
    text += "\"" + identifier_ + "\" ";
  text += name(firstItem()) + "." + attributeName(firstAttribute_);
  text += relation_ == NSLayoutRelation::equal ? " == " : relation_ == NSLayoutRelation::greaterThanOrEqual ? " >= " : " <= ";
  if (secondAttribute_ != NSLayoutAttribute::notAnAttribute) {
    if (multiplier_ != 1)
      text += formatNumber(multiplier_) + " * ";
    text += name(secondItem()) + "." + attributeName(secondAttribute_);
    if (constant_ != 0)
      text += (constant_ < 0 ? " - " : " + ") + formatNumber(std::abs(constant_));
  } else {
    text += formatNumber(constant_);
  }
  if (priority_ < NSLayoutPriorityRequired)
    text += " @" + formatNumber(priority_);
  return text;
}

// Anchors

std::shared_ptr<NSLayoutConstraint> NSLayoutAnchor::make(int relation, const NSLayoutAnchor* other, CGFloat multiplier,
                                                         CGFloat constant) const
{
  return std::make_shared<NSLayoutConstraint>(
      item(), attribute_, NSLayoutRelation(relation), other ? other->item() : nullptr,
      other ? other->attribute() : NSLayoutAttribute::notAnAttribute, multiplier, constant);
}
