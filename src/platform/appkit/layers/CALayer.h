#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/layers/CATransform3D.h"
#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/layers/CIFilter.h"
#include "platform/foundation/Cancellable.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAAnimation;

struct CACornerMask {
  unsigned rawValue = 15;
  static constexpr unsigned layerMinXMinYCorner = 1, layerMaxXMinYCorner = 2, layerMinXMaxYCorner = 4,
                            layerMaxXMaxYCorner = 8;
  bool contains(unsigned corner) const { return (rawValue & corner) == corner; }
  friend bool operator==(const CACornerMask&, const CACornerMask&) = default;
};

// The model of what a view paints under and over its own drawing. Its transform
// applies about the bottom-left corner. Animations run on the main scheduler;
// presentation() answers the values they give at the current time.
class CALayer : public NSObject {
public:
  CALayer();
  ~CALayer() override;

  std::optional<CGColor> backgroundColor() const { return values_.backgroundColor; }
  void setBackgroundColor(std::optional<CGColor> color);
  std::optional<CGColor> borderColor() const { return values_.borderColor; }
  void setBorderColor(std::optional<CGColor> color);
  CGFloat borderWidth() const { return values_.borderWidth; }
  void setBorderWidth(CGFloat width);
  CGFloat cornerRadius() const { return values_.cornerRadius; }
  void setCornerRadius(CGFloat radius);
  CACornerMask maskedCorners() const { return values_.maskedCorners; }
  void setMaskedCorners(CACornerMask corners);
  bool masksToBounds() const { return values_.masksToBounds; }
  void setMasksToBounds(bool masks);
  float opacity() const { return values_.opacity; }
  void setOpacity(float opacity);
  bool isHidden() const { return values_.hidden; }
  void setHidden(bool hidden);
  NSRect frame() const { return values_.frame; }
  void setFrame(NSRect frame);
  NSRect bounds() const { return {NSZeroPoint, values_.frame.size}; }
  void setBounds(NSRect bounds);
  std::optional<CGColor> shadowColor() const { return values_.shadowColor; }
  void setShadowColor(std::optional<CGColor> color);
  float shadowOpacity() const { return values_.shadowOpacity; }
  void setShadowOpacity(float opacity);
  NSSize shadowOffset() const { return values_.shadowOffset; }
  void setShadowOffset(NSSize offset);
  CGFloat shadowRadius() const { return values_.shadowRadius; }
  void setShadowRadius(CGFloat radius);
  CATransform3D transform() const { return values_.transform; }
  void setTransform(CATransform3D transform);
  const std::optional<std::vector<CIFilter>>& backgroundFilters() const { return backgroundFilters_; }
  void setBackgroundFilters(std::optional<std::vector<CIFilter>> filters) { backgroundFilters_ = std::move(filters); }

  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  void removeFromSuperlayer();
  CALayer* superlayer() const { return superlayer_; }

  // An empty key adds an animation that nothing can replace or remove by key.
  void add(const std::shared_ptr<CAAnimation>& animation, const std::string& key = {});
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  std::shared_ptr<CAAnimation> animation(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  bool hasAnimations() const { return !running_.empty(); }

  // A copy of the model with the running animations applied at the current time.
  std::shared_ptr<CALayer> presentation() const;

  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  void displayed() { needsDisplay_ = false; }

  // Key-path access used by animations: "opacity", "borderColor",
  // "transform.translation.x", "transform.scale", ... An unknown path reads as empty
  // and is not written.
  virtual std::any valueForKeyPath(const std::string& keyPath) const;
  virtual void setValueForKeyPath(const std::string& keyPath, const std::any& value);

  // Told whenever the layer or a sublayer changes, so that its view repaints.
  void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

protected:
  // A new layer of the same kind with the same model values and no sublayers.
  virtual std::shared_ptr<CALayer> copyModel() const;
  void copyModelInto(CALayer& other) const { other.values_ = values_; }
  void changed();
  // Animation values as numbers (double, float or int) and colours (a colour or none).
  static std::optional<double> numberFrom(const std::any& value);
  static std::optional<CGColor> colorFrom(const std::any& value);
  static std::any anyFrom(const std::optional<CGColor>& color) { return color ? std::any(*color) : std::any(); }

private:
  struct Values {
    std::optional<CGColor> backgroundColor;
    std::optional<CGColor> borderColor = CGColor{0, 0, 0, 1};
    CGFloat borderWidth = 0;
    CGFloat cornerRadius = 0;
    CACornerMask maskedCorners;
    bool masksToBounds = false;
    float opacity = 1;
    bool hidden = false;
    NSRect frame;
    std::optional<CGColor> shadowColor = CGColor{0, 0, 0, 1};
    float shadowOpacity = 0;
    NSSize shadowOffset{0, -3};
    CGFloat shadowRadius = 3;
    CATransform3D transform;
  };
  struct Running {
    std::string key;
    std::shared_ptr<CAAnimation> animation;
    double start;
    Cancellable completion;
    std::uint64_t id;
  };

  void finish(std::uint64_t id);
  void stop(Running running, bool finished);
  void scheduleFrame();

  Values values_;
  std::optional<std::vector<CIFilter>> backgroundFilters_;
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  CALayer* superlayer_ = nullptr;
  std::vector<Running> running_;
  Cancellable frameTick_;
  bool needsDisplay_ = true;
  std::function<void()> changeHandler_;
};
