#pragma once

class QAccessibleEvent;
class QAccessibleInterface;

namespace detail {

// Stands between Qt's accessibility events and the desktop's bridge, for what Qt's own
// widgets tell at the wrong moment or of the wrong object:
// - a text field's line edit is filled and its text selected before it takes the
//   keyboard focus; readers that hear those changes first take the line edit for the
//   focus and never read the field's label and role when the focus event follows.
//   What a line edit does before it has the focus is its preparation, and is dropped.
// - a table or an outline that takes the focus while one of its rows holds the
//   keyboard (the selected row of a focused table): the focus event is the row's.
// - a changed name or description, which Qt 6.4 sends without the text
//   (AtspiSignals::propertyChanged sends it with).
namespace AccessibleEventFilter {

// Installs the filter as Qt's update handler, once.
void install();

// Whether the event reaches assistive technologies at all.
bool admits(QAccessibleEvent& event);
// The object a focus event given to this one stands for: the row that holds the
// focus when the object is one of the bridge's tables, outlines or lists; else the
// object itself, which is not called into.
QAccessibleInterface* focusTarget(QAccessibleInterface* focused);

} // namespace AccessibleEventFilter

} // namespace detail
