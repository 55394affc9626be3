#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <memory>
#include <string>

class NSColor;
class NSFont;

// A text-only button that draws its title itself, in one colour while enabled and
// another while disabled, truncating the last visible line.
class DimmableButton : public BasicButton {
public:
  explicit DimmableButton(NSRect frame = {});
  explicit DimmableButton(const NSCoder& coder);

  std::shared_ptr<NSColor> enabledTextColor() const { return enabledTextColor_; }
  void setEnabledTextColor(std::shared_ptr<NSColor> color) { enabledTextColor_ = std::move(color); }
  std::shared_ptr<NSColor> disabledTextColor() const { return disabledTextColor_; }
  void setDisabledTextColor(std::shared_ptr<NSColor> color) { disabledTextColor_ = std::move(color); }

  // The title is also the tool tip.
  virtual void setup(const std::string& title, std::shared_ptr<NSColor> enabledTextColor,
                     std::shared_ptr<NSFont> font, std::shared_ptr<NSColor> disabledTextColor);
  void setEnabled(bool enabled) override;
  void draw(NSRect dirtyRect) override;

private:
  std::shared_ptr<NSColor> enabledTextColor_;
  std::shared_ptr<NSColor> disabledTextColor_;
};
