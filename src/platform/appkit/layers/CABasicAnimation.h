#pragma once

#include "platform/appkit/layers/CAAnimation.h"

// Animates one key path from fromValue to toValue. A missing end takes the layer's
// model value. Values are numbers (double) or CGColor.
class CABasicAnimation : public CAAnimation {
public:
  explicit CABasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

  const std::string& keyPath() const { return keyPath_; }
  const std::any& fromValue() const { return fromValue_; }
  void setFromValue(std::any value) { fromValue_ = std::move(value); }
  const std::any& toValue() const { return toValue_; }
  void setToValue(std::any value) { toValue_ = std::move(value); }

  // The value between two ends; numbers and colours interpolate, anything else jumps
  // at the end.
  static std::any interpolate(const std::any& from, const std::any& to, double progress);

protected:
  void applyProgress(double progress, double localTime, const ValueSource& model,
                     const ValueSink& sink) const override;

private:
  std::string keyPath_;
  std::any fromValue_;
  std::any toValue_;
};
