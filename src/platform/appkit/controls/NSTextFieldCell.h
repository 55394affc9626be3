#pragma once

#include "platform/appkit/controls/NSActionCell.h"

#include <memory>
#include <optional>
#include <string>

class NSColor;

enum class NSTextFieldBezelStyle : unsigned long { squareBezel = 0, roundedBezel = 1 };

// The cell of a text field: background, bezel or border, and the text in its title
// rectangle, which also places the field editor. While the field edits, the editor
// shows the text instead of the cell.
class NSTextFieldCell : public NSActionCell {
public:
  NSTextFieldCell();
  explicit NSTextFieldCell(std::string textCell);
  explicit NSTextFieldCell(const NSCoder& coder);

  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  // Without a colour of its own, the label colour.
  std::shared_ptr<NSColor> textColor() const;
  void setTextColor(std::shared_ptr<NSColor> color);
  const std::optional<std::string>& placeholderString() const { return placeholderString_; }
  void setPlaceholderString(std::optional<std::string> placeholder);
  const std::optional<NSAttributedString>& placeholderAttributedString() const { return placeholderAttributed_; }
  void setPlaceholderAttributedString(std::optional<NSAttributedString> placeholder);
  NSTextFieldBezelStyle bezelStyle() const { return bezelStyle_; }
  void setBezelStyle(NSTextFieldBezelStyle style);
  // At most this many lines are drawn (0: no limit); wrapping cells only.
  long maximumNumberOfLines() const { return maximumNumberOfLines_; }
  void setMaximumNumberOfLines(long lines);

  void draw(NSRect withFrame, NSView& in) override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect titleRect(NSRect forBounds) const override;
  NSRect drawingRect(NSRect forBounds) const override;
  NSSize cellSize() const override;
  NSSize cellSize(NSRect forBounds) const override;

protected:
  std::shared_ptr<NSColor> defaultTextColor() const override;

private:
  NSEdgeInsets textInsets() const;
  bool isEditing() const;

  bool drawsBackground_ = false;
  std::shared_ptr<NSColor> backgroundColor_;
  std::shared_ptr<NSColor> textColor_;
  std::optional<std::string> placeholderString_;
  std::optional<NSAttributedString> placeholderAttributed_;
  NSTextFieldBezelStyle bezelStyle_ = NSTextFieldBezelStyle::squareBezel;
  long maximumNumberOfLines_ = 0;
};
