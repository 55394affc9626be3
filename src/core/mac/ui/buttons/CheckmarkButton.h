#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

class NSImage;

// A check box drawn by the button itself: a rounded box at the left, filled and
// checked when on (off and mixed look alike), with the title to its right. Disabled,
// box and title turn grey.
class CheckmarkButton : public BasicButton {
public:
  explicit CheckmarkButton(NSRect frame = {});
  explicit CheckmarkButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setup(const std::string& title, std::shared_ptr<NSColor> enabledTextColor, std::shared_ptr<NSFont> font);
  void setEnabled(bool enabled) override;
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSColor> enabledTextColor() const { return enabledTextColor_; }
  void setEnabledTextColor(std::shared_ptr<NSColor> color) { enabledTextColor_ = std::move(color); }
  std::shared_ptr<NSColor> boxOutlineColor() const { return boxOutlineColor_; }
  std::shared_ptr<NSImage> checkmarkImage() const { return checkmarkImage_; }

private:
  void setDefaults();

  std::shared_ptr<NSColor> enabledTextColor_;
  std::shared_ptr<NSColor> boxOutlineColor_;
  std::shared_ptr<NSImage> checkmarkImage_;
};
