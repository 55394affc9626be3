#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>
#include <string>

class NSColor;
class NSFont;

// Raw values as on the platform.
enum class NSBoxType : unsigned long { primary = 0, separator = 2, custom = 4 };
enum class NSTitlePosition : unsigned long { noTitle = 0, aboveTop = 1, atTop = 2 };

// A group with an optional title, a rule (separator), or a plain rectangle of its own
// fill and border (custom). Its content view fills it inside the border and margins.
class NSBox : public NSView {
public:
  explicit NSBox(NSRect frame = {});
  explicit NSBox(const NSCoder& coder);

  void didMake() override;

  NSBoxType boxType() const { return boxType_; }
  void setBoxType(NSBoxType type);
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  NSTitlePosition titlePosition() const { return titlePosition_; }
  void setTitlePosition(NSTitlePosition position);
  std::shared_ptr<NSFont> titleFont() const;
  void setTitleFont(std::shared_ptr<NSFont> font);
  CGFloat borderWidth() const { return borderWidth_; }
  void setBorderWidth(CGFloat width);
  std::shared_ptr<NSColor> borderColor() const;
  void setBorderColor(std::shared_ptr<NSColor> color);
  std::shared_ptr<NSColor> fillColor() const;
  void setFillColor(std::shared_ptr<NSColor> color);
  CGFloat cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(CGFloat radius);
  bool isTransparent() const { return transparent_; }
  void setTransparent(bool transparent);
  std::shared_ptr<NSView> contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<NSView> view);
  NSSize contentViewMargins() const { return margins_; }
  void setContentViewMargins(NSSize margins);
  // Where the border is drawn, and where the title is.
  NSRect borderRect() const;
  NSRect titleRect() const;

  void draw(NSRect dirtyRect) override;
  void layout() override;
  void setFrame(NSRect frame) override;

  NSAccessibilityRole accessibilityRole() const override;
  std::optional<std::string> accessibilityLabel() const override;

private:
  CGFloat titleBandHeight() const;
  void placeContentView();

  NSBoxType boxType_ = NSBoxType::primary;
  std::string title_;
  NSTitlePosition titlePosition_ = NSTitlePosition::atTop;
  std::shared_ptr<NSFont> titleFont_;
  CGFloat borderWidth_ = 1;
  std::shared_ptr<NSColor> borderColor_;
  std::shared_ptr<NSColor> fillColor_;
  CGFloat cornerRadius_ = 0;
  bool transparent_ = false;
  std::shared_ptr<NSView> contentView_;
  NSSize margins_{5, 5};
};
