#pragma once

#include "platform/appkit/controls/NSText.h"

#include <memory>
#include <string>

class NSTextField;
class QLineEdit;

namespace detail {

// The text field's editor while it edits: the text model of NSText shown in a
// frameless, transparent QLineEdit at the field's title rectangle. Live keys and input
// method text that reach the line edit go through the window's event path (and so the
// field's keyDown) instead of being applied by Qt; live mouse selection is copied back.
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

  QLineEdit& lineEdit() const { return *lineEdit_; }

protected:
  void unhandledCommand(const std::string& selector) override;
  void textDidChangeVisibly() override;

private:
  std::size_t offsetAt(const NSEvent& event) const;
  void copySelectionFromLineEdit();
  void releaseFocusProxy();
  void applyColors();

  std::weak_ptr<NSTextField> field_;
  QLineEdit* lineEdit_; // a child of the view's widget
  std::shared_ptr<NSColor> placeholderColor_;
  std::size_t anchor_ = 0;
  bool syncing_ = false;
};

} // namespace detail
