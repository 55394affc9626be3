#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <optional>
#include <utility>

class NSImage;

// A figure found by the in-book search: a framed thumbnail at the left, the figure's
// title and caption beside it, the page label flush right. Its owner sizes it from
// layoutText.
class SearchResultsFigureButton : public BasicButton {
public:
  explicit SearchResultsFigureButton(NSRect frame = {});
  explicit SearchResultsFigureButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setResult(std::shared_ptr<NSImage> figureImage, std::optional<NSAttributedString> figureTitle,
                         std::optional<NSAttributedString> caption, std::optional<NSAttributedString> pageLabel,
                         CGFloat maxLinesForCaption);
  // A missing image keeps the thumbnail rectangle of the last one.
  virtual void setFigureImage(std::shared_ptr<NSImage> image);
  // The height the button needs, and the bottom of its text.
  virtual std::pair<CGFloat, CGFloat> layoutText() const;
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<NSImage> figureImage() const { return figureImage_; }
  const std::optional<NSAttributedString>& figureTitle() const { return figureTitle_; }
  const std::optional<NSAttributedString>& caption() const { return caption_; }
  const std::optional<NSAttributedString>& pageLabel() const { return pageLabel_; }
  CGFloat maxLinesForCaption() const { return maxLinesForCaption_; }
  NSRect scaledImageFrame() const { return scaledImageFrame_; }

  static inline const NSRect imageFrame{0, 15, 70, 65};
  static constexpr CGFloat verticalOffset = 11;
  static constexpr CGFloat imageVerticalOffset = 15;
  static constexpr CGFloat titleLeadingOffset = 17;
  static constexpr CGFloat spaceAboveCaption = 8;

private:
  std::shared_ptr<NSImage> figureImage_;
  std::optional<NSAttributedString> figureTitle_;
  std::optional<NSAttributedString> caption_;
  std::optional<NSAttributedString> pageLabel_;
  CGFloat maxLinesForCaption_ = 5;
  NSRect scaledImageFrame_{0, 15, 70, 65};
};

// A content match of the in-book search: its text at the left, the page label flush
// right. Its owner sizes it from titleHeight.
class SearchResultsTextButton : public BasicButton {
public:
  explicit SearchResultsTextButton(NSRect frame = {});
  explicit SearchResultsTextButton(const NSCoder& coder);

  bool isFlipped() const override { return true; }

  virtual void setResult(std::optional<NSAttributedString> resultsTitle, std::optional<NSAttributedString> pageLabel);
  virtual CGFloat titleHeight() const;
  void draw(NSRect dirtyRect) override;
  // The ring stands clear of the text and the page label it frames: out past the sides,
  // and in from the top and bottom, which the row would clip.
  void drawFocusRingMask() override;
  NSRect focusRingMaskBounds() const override;
  // The button's width less the page label's column (at least 24 points).
  CGFloat titleWidth() const;

  const std::optional<NSAttributedString>& resultsTitle() const { return resultsTitle_; }
  const std::optional<NSAttributedString>& pageLabel() const { return pageLabel_; }

  static constexpr CGFloat titleTopOffset = 14;
  static constexpr CGFloat titleBottomOffset = 14;
  static constexpr CGFloat maxLines = 2;

private:
  std::optional<NSAttributedString> resultsTitle_;
  std::optional<NSAttributedString> pageLabel_;
  // The last titleHeight and the width it was measured at; a new result drops it.
  mutable std::optional<std::pair<CGFloat, CGFloat>> titleHeightAt_;
};
