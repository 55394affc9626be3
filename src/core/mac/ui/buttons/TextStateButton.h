#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

// A rounded tile with a centred title and an accent ring when on (off and mixed look
// alike).
class TextStateButton : public BasicButton {
public:
  explicit TextStateButton(NSRect frame = {});
  explicit TextStateButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setup(const std::string& title, std::shared_ptr<NSColor> textColor,
                     std::shared_ptr<NSColor> buttonColor, std::shared_ptr<NSFont> font,
                     std::shared_ptr<NSColor> onColor, NSSize size);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSColor> onColor() const { return onColor_; }
  void setOnColor(std::shared_ptr<NSColor> color) { onColor_ = std::move(color); }
  std::shared_ptr<NSColor> textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<NSColor> color) { textColor_ = std::move(color); }
  std::shared_ptr<NSColor> buttonColor() const { return buttonColor_; }
  void setButtonColor(std::shared_ptr<NSColor> color) { buttonColor_ = std::move(color); }

private:
  void setDefaults();

  std::shared_ptr<NSColor> onColor_;
  std::shared_ptr<NSColor> textColor_;
  std::shared_ptr<NSColor> buttonColor_;
};

// The same tile with NSButton's image centred in it at seven tenths of the largest
// size that fits.
class ImageOnlyStateButton : public BasicButton {
public:
  explicit ImageOnlyStateButton(NSRect frame = {});
  explicit ImageOnlyStateButton(const NSCoder& coder);

  bool isFlipped() const override { return true; }

  virtual void setup(std::shared_ptr<NSImage> image, std::shared_ptr<NSColor> buttonColor,
                     std::shared_ptr<NSColor> onColor, NSSize size);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSColor> onColor() const { return onColor_; }
  void setOnColor(std::shared_ptr<NSColor> color) { onColor_ = std::move(color); }
  std::shared_ptr<NSColor> buttonColor() const { return buttonColor_; }
  void setButtonColor(std::shared_ptr<NSColor> color) { buttonColor_ = std::move(color); }

private:
  void setDefaults();

  std::shared_ptr<NSColor> onColor_;
  std::shared_ptr<NSColor> buttonColor_;
};

// The state tiles' drawing, shared by the classes above: the ring when on, then the
// inner tile, which stays the clip.
void drawStateTile(const NSRect& bounds, bool on, const std::shared_ptr<NSColor>& onColor,
                   const std::shared_ptr<NSColor>& fillColor);
