#pragma once

#include "platform/appkit/controls/NSTextFieldCell.h"

#include <memory>

class NSButtonCell;

// The cell of a search field: a rounded field with the search (magnifier) button at
// its leading end and the cancel button at its trailing end, shown while there is
// text. The two buttons are cells with a target and an action of their own; the
// field sets itself as their target when it is made, and a caller may point them
// elsewhere. The text, and the field editor, take the room between them.
class NSSearchFieldCell : public NSTextFieldCell {
public:
  NSSearchFieldCell();
  explicit NSSearchFieldCell(std::string textCell);
  explicit NSSearchFieldCell(const NSCoder& coder);
  ~NSSearchFieldCell() override;

  std::shared_ptr<NSButtonCell> searchButtonCell() const { return searchButtonCell_; }
  void setSearchButtonCell(std::shared_ptr<NSButtonCell> cell) { searchButtonCell_ = std::move(cell); }
  std::shared_ptr<NSButtonCell> cancelButtonCell() const { return cancelButtonCell_; }
  void setCancelButtonCell(std::shared_ptr<NSButtonCell> cell) { cancelButtonCell_ = std::move(cell); }
  // An empty field that does not edit shows its placeholder in the middle.
  bool centersPlaceholder() const { return centersPlaceholder_; }
  void setCentersPlaceholder(bool centers);

  virtual NSRect searchTextRect(NSRect forBounds) const;
  virtual NSRect searchButtonRect(NSRect forBounds) const;
  virtual NSRect cancelButtonRect(NSRect forBounds) const;

  // The text's rectangle is the search text rectangle.
  NSRect titleRect(NSRect forBounds) const override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  NSSize cellSize() const override;

private:
  // The leading end, honouring a right-to-left layout.
  bool isRightToLeft() const;

  std::shared_ptr<NSButtonCell> searchButtonCell_;
  std::shared_ptr<NSButtonCell> cancelButtonCell_;
  bool centersPlaceholder_ = false;
};
