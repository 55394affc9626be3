#pragma once

#include "platform/appkit/controls/NSText.h"

#include <memory>
#include <string>

class NSTextField;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

namespace detail {

// The text field's editor while it edits: the text model of NSText shown in a
// frameless, transparent QLineEdit at the field's title rectangle, or, for a field whose
// cell wraps, in a plain text edit that wraps its lines at the same width, top-aligned,
// so that the text stays where the cell drew it. Live keys and input method text that
// reach the edit go through the window's event path (and so the field's keyDown)
// instead of being applied by Qt; live mouse selection is copied back.
class FieldEditor : public NSText {
public:
  explicit FieldEditor(const std::shared_ptr<NSTextField>& field);
  ~FieldEditor() override;

  // The placeholder the line edit shows while the field is empty, in the given colour
  // (the secondary text colour when none), resolved like the text in the editor's look.
  void setPlaceholder(const std::string& placeholder, std::shared_ptr<NSColor> color = nullptr);
  // Qt focus into the line edit, so that a person sees the caret.
  void takeLiveFocus();

  void setFrame(NSRect frame) override;
  void setFont(std::shared_ptr<NSFont> font) override;
  void setTextColor(std::shared_ptr<NSColor> color) override;
  void setAlignment(NSTextAlignment alignment) override;
  void viewWillMove(NSWindow* toWindow) override;
  void viewDidMoveToWindow() override;
  void viewDidChangeEffectiveAppearance() override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;

  // The single-line edit; only for a field whose cell does not wrap.
  QLineEdit& lineEdit() const { return *lineEdit_; }
  // The wrapping edit of a wrapping field, else null.
  QPlainTextEdit* wrappingEdit() const { return textEdit_; }
  bool wraps() const { return textEdit_ != nullptr; }

protected:
  void unhandledCommand(const std::string& selector) override;
  void textDidChangeVisibly() override;

private:
  std::size_t offsetAt(const NSEvent& event) const;
  void copySelectionFromLineEdit();
  void releaseFocusProxy();
  void applyColors();

  std::weak_ptr<NSTextField> field_;
  QWidget& edit() const;
  template <class Edit> void wire(Edit& edit);
  template <class Edit> static void unwire(Edit* edit);
  QString shownText() const;
  void selectInEdit(int start, int end);

  QLineEdit* lineEdit_ = nullptr;     // a child of the view's widget, or
  QPlainTextEdit* textEdit_ = nullptr; // this one, for a wrapping field
  std::shared_ptr<NSColor> placeholderColor_;
  std::size_t anchor_ = 0;
  bool syncing_ = false;
};

} // namespace detail
