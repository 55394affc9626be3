#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <optional>
#include <string>

class NSImage;

// A help tile: an image centred 43 points below the top and a wrapped text below it.
class ImageAndTextButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setContent(std::shared_ptr<NSImage> topImage, std::optional<std::string> bottomText,
                          const NSAttributedString::Attributes& bottomAttributes);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSImage> topImage() const { return topImage_; }
  const std::optional<std::string>& bottomText() const { return bottomText_; }
  const NSAttributedString::Attributes& bottomAttributes() const { return bottomAttributes_; }

private:
  std::shared_ptr<NSImage> topImage_;
  std::optional<std::string> bottomText_;
  NSAttributedString::Attributes bottomAttributes_;
};

// A recent search: the button's own title indented 20 points from both sides (27 when
// bordered), centred vertically and cut with an ellipsis when too long.
class IndentedButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;

  static constexpr CGFloat offset = 20;
};
