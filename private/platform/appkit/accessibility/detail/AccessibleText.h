#pragma once

#include <QAccessibleInterface>
#include <QString>

namespace detail {

// Qt's text interface over a text the subclass hands out afresh at each question:
// read-only, no selection and the caret at the start unless the subclass says
// otherwise, no character geometry.
class AccessibleText : public QAccessibleTextInterface {
public:
  virtual QString content() const = 0;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  // Lines end at line breaks; the end of the text is on the last line (Qt's own answer
  // there is the line without its last character).
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override { return int(content().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

} // namespace detail
