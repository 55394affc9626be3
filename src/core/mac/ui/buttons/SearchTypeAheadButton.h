#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <optional>

class NSImage;

// A type-ahead row of the search box: a small side image, a top block of text and a
// one-line text near the bottom.
class SearchTypeAheadButton : public BasicButton {
public:
  explicit SearchTypeAheadButton(NSRect frame = {});
  explicit SearchTypeAheadButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setContent(std::shared_ptr<NSImage> sideImage, std::optional<NSAttributedString> topString,
                          std::optional<NSAttributedString> bottomString, CGFloat topHeight);
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSImage> sideImage() const { return sideImage_; }
  const std::optional<NSAttributedString>& topString() const { return topString_; }
  const std::optional<NSAttributedString>& bottomString() const { return bottomString_; }
  CGFloat offset() const { return offset_; }
  CGFloat topHeight() const { return topHeight_; }

private:
  std::shared_ptr<NSImage> sideImage_;
  std::optional<NSAttributedString> topString_;
  std::optional<NSAttributedString> bottomString_;
  CGFloat offset_ = 12;
  CGFloat topHeight_ = 30;
};
