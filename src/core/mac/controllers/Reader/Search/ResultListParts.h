#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class BasicBox;
class BasicOutlineView;
class BasicView;
class DimmableButton;
class JQBookLocation;
class NSOutlineView;
class NSScrollView;
class NSTextField;
class NSView;

// What the result tabs of the Search panel share.

// An outline tab: the Expand/Collapse bar over a scroll view with a one-column
// outline, the hidden label after the scroll view that anchors Tab, and the container
// of the empty state over everything.
struct ResultOutlineScreen {
  std::shared_ptr<BasicView> root;
  std::shared_ptr<BasicView> bar;
  std::shared_ptr<DimmableButton> expand;
  std::shared_ptr<BasicBox> between;
  std::shared_ptr<DimmableButton> collapse;
  std::shared_ptr<BasicBox> below;
  std::shared_ptr<NSScrollView> scroll;
  std::shared_ptr<BasicOutlineView> outline;
  std::shared_ptr<NSTextField> after;
  std::shared_ptr<BasicView> nullContainer;
};
ResultOutlineScreen makeResultOutlineScreen(const std::string& columnName);

// (can expand, can collapse) over the outline's rows; none when no row is expandable.
std::optional<std::pair<bool, bool>> outlineExpandCollapseState(const NSOutlineView& outline);
// Hides both buttons and the line between them without a state; otherwise shows them,
// each enabled exactly when it can act, in its colour while it can.
void styleExpandCollapseButtons(DimmableButton& expand, DimmableButton& collapse, BasicBox& between,
                                const std::optional<std::pair<bool, bool>>& state);

// Every subview of the container goes, the screen fills it.
void embedResultScreen(const std::shared_ptr<NSView>& screen, const std::shared_ptr<BasicView>& container);
// Tab past the last item of a result list: to the vertical scroller when it is enabled
// (it precedes the hidden label), past it when not, nothing without one.
void leaveResultListForward(const std::shared_ptr<NSScrollView>& scroll, const std::shared_ptr<NSView>& root,
                            const std::shared_ptr<NSTextField>& labelAfterScrollview);
// Shift-Tab before the first: the key view before the scroll view.
void leaveResultListBackward(const std::shared_ptr<NSScrollView>& scroll);

// The current-hit bar of a result row: "ThemeColor7A", no border, "Current Page".
void styleCurrentPageLine(BasicBox& line, bool shown);
// The row's separator: a 1-point custom box with the "#DADADA" border.
void styleBottomLine(BasicBox& line);
// "%@ - %@" with the text and the localised "Current Page".
std::string currentPageLabel(const std::string& text);
// Two absent locations are the same, an absent and a present one are not.
bool sameLocation(const std::optional<JQBookLocation>& a, const std::optional<JQBookLocation>& b);
