#include "platform/appkit/layers/CALayer.h"

#include "platform/appkit/layers/CAAnimation.h"
#include "platform/appkit/layers/CAAnimationDelegate.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {

constexpr double frameInterval = 1.0 / 60;

template <class T>
std::optional<T> as(const std::any& value)
{
  if (auto v = std::any_cast<T>(&value))
    return *v;
  return std::nullopt;
}

} // namespace

std::optional<double> CALayer::numberFrom(const std::any& value)
{
  if (auto v = as<double>(value))
    return v;
  if (auto v = as<float>(value))
    return double(*v);
  if (auto v = as<int>(value))
    return double(*v);
  return std::nullopt;
}

std::optional<CGColor> CALayer::colorFrom(const std::any& value)
{
  if (auto v = as<CGColor>(value))
    return v;
  return as<std::optional<CGColor>>(value).value_or(std::nullopt);
}

CALayer::CALayer() = default;

CALayer::~CALayer()
{
  frameTick_.cancel();
  for (auto& layer : sublayers_)
    layer->superlayer_ = nullptr;
}

void CALayer::changed()
{
  needsDisplay_ = true;
  if (changeHandler_)
    changeHandler_();
  if (superlayer_)
    superlayer_->changed();
}

#define LAYER_SETTER(name, field, Type)                                                                            \
  void CALayer::name(Type value)                                                                                   \
  {                                                                                                                \
    if (values_.field == value)                                                                                    \
      return;                                                                                                      \
    values_.field = value;                                                                                         \
    changed();                                                                                                     \
  }

LAYER_SETTER(setBackgroundColor, backgroundColor, std::optional<CGColor>)
LAYER_SETTER(setBorderColor, borderColor, std::optional<CGColor>)
LAYER_SETTER(setBorderWidth, borderWidth, CGFloat)
LAYER_SETTER(setCornerRadius, cornerRadius, CGFloat)
LAYER_SETTER(setMaskedCorners, maskedCorners, CACornerMask)
LAYER_SETTER(setMasksToBounds, masksToBounds, bool)
LAYER_SETTER(setOpacity, opacity, float)
LAYER_SETTER(setHidden, hidden, bool)
LAYER_SETTER(setFrame, frame, NSRect)
LAYER_SETTER(setShadowColor, shadowColor, std::optional<CGColor>)
LAYER_SETTER(setShadowOpacity, shadowOpacity, float)
LAYER_SETTER(setShadowOffset, shadowOffset, NSSize)
LAYER_SETTER(setShadowRadius, shadowRadius, CGFloat)
LAYER_SETTER(setTransform, transform, CATransform3D)
#undef LAYER_SETTER

void CALayer::setBounds(NSRect bounds)
{
  values_.frame.size = bounds.size;
  changed();
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer)
{
  if (!layer || layer.get() == this)
    return;
  auto keep = layer;
  keep->removeFromSuperlayer();
  keep->superlayer_ = this;
  sublayers_.push_back(keep);
  changed();
}

void CALayer::removeFromSuperlayer()
{
  CALayer* parent = superlayer_;
  if (!parent)
    return;
  superlayer_ = nullptr;
  auto& list = parent->sublayers_;
  auto self = std::find_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; });
  if (self == list.end())
    return;
  auto keep = *self; // the list may hold the last reference
  list.erase(self);
  parent->changed();
}

void CALayer::add(const std::shared_ptr<CAAnimation>& animation, const std::string& key)
{
  assertMainThread("CALayer::add");
  if (!animation)
    return;
  if (!key.empty())
    removeAnimation(key);
  static std::uint64_t nextId = 0;
  const auto id = ++nextId;
  auto& scheduler = MainScheduler::main();
  const double now = scheduler.now();
  const double start = animation->beginTime() > 0 ? animation->beginTime() : now;
  const double end = start + animation->activeDuration();
  // The animation keeps its layer alive until it ends.
  auto self = std::static_pointer_cast<CALayer>(shared_from_this());
  auto completion = scheduler.schedule(end - now, [self, id] { self->finish(id); });
  running_.push_back(Running{key, animation, start, completion, id});
  if (auto delegate = animation->delegate())
    delegate->animationDidStart(*animation);
  scheduleFrame();
  changed();
}

void CALayer::finish(std::uint64_t id)
{
  auto found = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
  if (found == running_.end())
    return;
  Running done = *found;
  if (done.animation->isRemovedOnCompletion())
    running_.erase(found);
  changed();
  if (auto delegate = done.animation->delegate())
    delegate->animationDidStop(*done.animation, true);
}

void CALayer::stop(Running running, bool finished)
{
  running.completion.cancel();
  changed();
  if (auto delegate = running.animation->delegate())
    delegate->animationDidStop(*running.animation, finished);
}

void CALayer::removeAnimation(const std::string& key)
{
  auto found = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.key == key; });
  if (key.empty() || found == running_.end())
    return;
  Running removed = *found;
  running_.erase(found);
  stop(removed, false);
}

void CALayer::removeAllAnimations()
{
  auto all = std::move(running_);
  running_.clear();
  for (auto& running : all)
    stop(running, false);
}

std::shared_ptr<CAAnimation> CALayer::animation(const std::string& key) const
{
  for (const auto& running : running_)
    if (!key.empty() && running.key == key)
      return running.animation;
  return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const
{
  std::vector<std::string> keys;
  for (const auto& running : running_)
    if (!running.key.empty())
      keys.push_back(running.key);
  return keys;
}

void CALayer::scheduleFrame()
{
  if (frameTick_.isPending())
    return;
  std::weak_ptr<NSObject> weakSelf = weak_from_this();
  frameTick_ = MainScheduler::main().schedule(frameInterval, [weakSelf] {
    auto self = std::static_pointer_cast<CALayer>(weakSelf.lock());
    if (!self || self->running_.empty())
      return;
    self->changed();
    const double now = MainScheduler::main().now();
    bool active = std::any_of(self->running_.begin(), self->running_.end(), [now](const Running& r) {
      return now < r.start + r.animation->activeDuration();
    });
    if (active)
      self->scheduleFrame();
  });
}

std::shared_ptr<CALayer> CALayer::copyModel() const
{
  auto copy = std::make_shared<CALayer>();
  copyModelInto(*copy);
  return copy;
}

std::shared_ptr<CALayer> CALayer::presentation() const
{
  auto copy = copyModel();
  copy->backgroundFilters_ = backgroundFilters_;
  const double now = MainScheduler::main().now();
  auto model = [this](const std::string& keyPath) { return valueForKeyPath(keyPath); };
  auto sink = [&copy](const std::string& keyPath, const std::any& value) { copy->setValueForKeyPath(keyPath, value); };
  for (const auto& running : running_)
    running.animation->apply(now - running.start, 0.25, model, sink);
  return copy;
}

void CALayer::setNeedsDisplay() { changed(); }

std::any CALayer::valueForKeyPath(const std::string& keyPath) const
{
  const auto& v = values_;
  if (keyPath == "opacity")
    return double(v.opacity);
  if (keyPath == "borderWidth")
    return v.borderWidth;
  if (keyPath == "cornerRadius")
    return v.cornerRadius;
  if (keyPath == "shadowRadius")
    return v.shadowRadius;
  if (keyPath == "shadowOpacity")
    return double(v.shadowOpacity);
  if (keyPath == "borderColor")
    return anyFrom(v.borderColor);
  if (keyPath == "backgroundColor")
    return anyFrom(v.backgroundColor);
  if (keyPath == "shadowColor")
    return anyFrom(v.shadowColor);
  if (keyPath == "transform.translation.x")
    return v.transform.m41;
  if (keyPath == "transform.translation.y")
    return v.transform.m42;
  if (keyPath == "transform.scale" || keyPath == "transform.scale.x")
    return v.transform.m11;
  if (keyPath == "transform.scale.y")
    return v.transform.m22;
  return {};
}

void CALayer::setValueForKeyPath(const std::string& keyPath, const std::any& value)
{
  auto& v = values_;
  if (keyPath == "borderColor" || keyPath == "backgroundColor" || keyPath == "shadowColor") {
    auto color = colorFrom(value);
    (keyPath == "borderColor" ? v.borderColor : keyPath == "backgroundColor" ? v.backgroundColor : v.shadowColor) =
        color;
    changed();
    return;
  }
  auto number = numberFrom(value);
  if (!number)
    return;
  if (keyPath == "opacity")
    v.opacity = float(*number);
  else if (keyPath == "borderWidth")
    v.borderWidth = *number;
  else if (keyPath == "cornerRadius")
    v.cornerRadius = *number;
  else if (keyPath == "shadowRadius")
    v.shadowRadius = *number;
  else if (keyPath == "shadowOpacity")
    v.shadowOpacity = float(*number);
  else if (keyPath == "transform.translation.x")
    v.transform.m41 = *number;
  else if (keyPath == "transform.translation.y")
    v.transform.m42 = *number;
  else if (keyPath == "transform.scale")
    v.transform.m11 = v.transform.m22 = *number;
  else if (keyPath == "transform.scale.x")
    v.transform.m11 = *number;
  else if (keyPath == "transform.scale.y")
    v.transform.m22 = *number;
  else
    return;
  changed();
}
