#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <string>

// A table-of-contents entry: the title wrapped in the left column and the page label
// in a fixed 55-point right column, 4 points apart, centred vertically as one block.
class TOCButton : public BasicButton {
public:
  using Attributes = NSAttributedString::Attributes;

  explicit TOCButton(NSRect frame = {});
  explicit TOCButton(const NSCoder& coder);

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  virtual void setContent(const std::string& titleText, const Attributes& titleAttributes,
                          std::shared_ptr<NSFont> titleFont, const std::string& pageLabel,
                          const Attributes& pageLabelAttributes);
  // The height of the row (tocRowHeight at the title column's width).
  virtual CGFloat titleHeight() const;
  // The height of the text block as drawn.
  virtual CGFloat textBlockHeight() const;
  void draw(NSRect dirtyRect) override;

  const std::string& titleText() const { return titleText_; }
  const Attributes& titleAttributes() const { return titleAttributes_; }
  // The caller's choice only: measuring and drawing take the font from titleAttributes.
  std::shared_ptr<NSFont> titleFont() const { return titleFont_; }
  void setTitleFont(std::shared_ptr<NSFont> font) { titleFont_ = std::move(font); }
  const std::string& pageLabel() const { return pageLabel_; }
  const Attributes& pageLabelAttributes() const { return pageLabelAttributes_; }

  static constexpr CGFloat pageLabelWidth = 55;

private:
  std::string titleText_;
  Attributes titleAttributes_;
  std::shared_ptr<NSFont> titleFont_;
  std::string pageLabel_;
  Attributes pageLabelAttributes_;
};

// The height of a table-of-contents row from the line counts (18 points a line) of its
// title at the width and of its page label in the 55-point column: 24 for no line, 40
// for one, 16 more for each further line.
CGFloat tocRowHeight(const std::string& title, const NSAttributedString::Attributes& titleAttributes,
                     const std::string& pageLabel, const NSAttributedString::Attributes& pageLabelAttributes,
                     CGFloat width);
