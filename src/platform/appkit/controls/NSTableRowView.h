#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSColor;

// The row a table places a cell view in; it paints the selection (with the regular
// highlight style) and an optional background.
class NSTableRowView : public NSView {
public:
  explicit NSTableRowView(NSRect frame = {});

  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // The selection shows in the accent colour while the table has keyboard focus.
  bool isEmphasized() const { return emphasized_; }
  void setEmphasized(bool emphasized);
  bool drawsSelection() const { return drawsSelection_; }
  void setDrawsSelection(bool draws);
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<NSColor> color);

  // Before the table shows a reused row view for another row: unselected, no background.
  virtual void prepareForReuse();

  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;

  // Accessibility: a row (an outline row in an outline) named by its cells' texts,
  // with its place in the table and, in an outline, its level and disclosure.
  NSAccessibilityRole accessibilityRole() const override;
  NSAccessibilitySubrole accessibilitySubrole() const override;
  bool isAccessibilityElement() const override { return true; }
  std::optional<std::string> accessibilityLabel() const override;
  long accessibilityIndex() const override;
  bool isAccessibilityExpandable() const override;
  bool isAccessibilityExpanded() const override;
  void setAccessibilityExpanded(bool expanded) override;
  long accessibilityDisclosureLevel() const override;

private:
  bool selected_ = false;
  bool emphasized_ = false;
  bool drawsSelection_ = true;
  std::shared_ptr<NSColor> backgroundColor_;
};
