#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

enum class NSTextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

enum class NSLineBreakMode {
  byWordWrapping = 0,
  byCharWrapping = 1,
  byClipping = 2,
  byTruncatingHead = 3,
  byTruncatingTail = 4,
  byTruncatingMiddle = 5,
};

class NSParagraphStyle {
public:
  virtual ~NSParagraphStyle() = default;

  static std::shared_ptr<NSParagraphStyle> defaultStyle();

  NSTextAlignment alignment() const { return alignment_; }
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  CGFloat lineSpacing() const { return lineSpacing_; }
  CGFloat paragraphSpacing() const { return paragraphSpacing_; }
  CGFloat minimumLineHeight() const { return minimumLineHeight_; }
  // 0 means no maximum.
  CGFloat maximumLineHeight() const { return maximumLineHeight_; }
  CGFloat headIndent() const { return headIndent_; }
  CGFloat firstLineHeadIndent() const { return firstLineHeadIndent_; }

protected:
  NSTextAlignment alignment_ = NSTextAlignment::natural;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byWordWrapping;
  CGFloat lineSpacing_ = 0;
  CGFloat paragraphSpacing_ = 0;
  CGFloat minimumLineHeight_ = 0;
  CGFloat maximumLineHeight_ = 0;
  CGFloat headIndent_ = 0;
  CGFloat firstLineHeadIndent_ = 0;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
public:
  void setAlignment(NSTextAlignment value) { alignment_ = value; }
  void setLineBreakMode(NSLineBreakMode value) { lineBreakMode_ = value; }
  void setLineSpacing(CGFloat value) { lineSpacing_ = value; }
  void setParagraphSpacing(CGFloat value) { paragraphSpacing_ = value; }
  void setMinimumLineHeight(CGFloat value) { minimumLineHeight_ = value; }
  void setMaximumLineHeight(CGFloat value) { maximumLineHeight_ = value; }
  void setHeadIndent(CGFloat value) { headIndent_ = value; }
  void setFirstLineHeadIndent(CGFloat value) { firstLineHeadIndent_ = value; }
};
