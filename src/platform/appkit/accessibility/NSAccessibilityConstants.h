#pragma once

#include <string>

// Roles, subroles, notifications and keys of the accessibility model, with the
// platform's names and raw values. A role of "" means none.
using NSAccessibilityRole = std::string;
using NSAccessibilitySubrole = std::string;
using NSAccessibilityNotificationName = std::string;

inline const NSAccessibilityRole NSAccessibilityButtonRole = "AXButton";
inline const NSAccessibilityRole NSAccessibilityRadioButtonRole = "AXRadioButton";
inline const NSAccessibilityRole NSAccessibilityRadioGroupRole = "AXRadioGroup";
inline const NSAccessibilityRole NSAccessibilityCheckBoxRole = "AXCheckBox";
inline const NSAccessibilityRole NSAccessibilityDisclosureTriangleRole = "AXDisclosureTriangle";
inline const NSAccessibilityRole NSAccessibilityMenuButtonRole = "AXMenuButton";
inline const NSAccessibilityRole NSAccessibilityPopUpButtonRole = "AXPopUpButton";
inline const NSAccessibilityRole NSAccessibilityTextFieldRole = "AXTextField";
inline const NSAccessibilityRole NSAccessibilityTextAreaRole = "AXTextArea";
inline const NSAccessibilityRole NSAccessibilityStaticTextRole = "AXStaticText";
inline const NSAccessibilityRole NSAccessibilityImageRole = "AXImage";
inline const NSAccessibilityRole NSAccessibilityLinkRole = "AXLink";
inline const NSAccessibilityRole NSAccessibilityGroupRole = "AXGroup";
inline const NSAccessibilityRole NSAccessibilityTabGroupRole = "AXTabGroup";
inline const NSAccessibilityRole NSAccessibilitySplitGroupRole = "AXSplitGroup";
inline const NSAccessibilityRole NSAccessibilitySplitterRole = "AXSplitter";
inline const NSAccessibilityRole NSAccessibilityProgressIndicatorRole = "AXProgressIndicator";
inline const NSAccessibilityRole NSAccessibilitySliderRole = "AXSlider";
inline const NSAccessibilityRole NSAccessibilityIncrementorRole = "AXIncrementor";
inline const NSAccessibilityRole NSAccessibilityComboBoxRole = "AXComboBox";
inline const NSAccessibilityRole NSAccessibilityWindowRole = "AXWindow";
inline const NSAccessibilityRole NSAccessibilityPopoverRole = "AXPopover";
inline const NSAccessibilityRole NSAccessibilityListRole = "AXList";
inline const NSAccessibilityRole NSAccessibilityOutlineRole = "AXOutline";
inline const NSAccessibilityRole NSAccessibilityScrollAreaRole = "AXScrollArea";
inline const NSAccessibilityRole NSAccessibilityScrollBarRole = "AXScrollBar";
inline const NSAccessibilityRole NSAccessibilityTableRole = "AXTable";
inline const NSAccessibilityRole NSAccessibilityRowRole = "AXRow";
inline const NSAccessibilityRole NSAccessibilitySheetRole = "AXSheet";

inline const NSAccessibilitySubrole NSAccessibilitySwitchSubrole = "AXSwitch";
inline const NSAccessibilitySubrole NSAccessibilityDialogSubrole = "AXDialog";
inline const NSAccessibilitySubrole NSAccessibilityOutlineRowSubrole = "AXOutlineRow";
inline const NSAccessibilitySubrole NSAccessibilitySearchFieldSubrole = "AXSearchField";

inline const NSAccessibilityNotificationName NSAccessibilityAnnouncementRequestedNotification =
    "AXAnnouncementRequested";
inline const NSAccessibilityNotificationName NSAccessibilityLayoutChangedNotification = "AXLayoutChanged";
inline const NSAccessibilityNotificationName NSAccessibilityFocusedUIElementChangedNotification =
    "AXFocusedUIElementChanged";
inline const NSAccessibilityNotificationName NSAccessibilityValueChangedNotification = "AXValueChanged";
inline const NSAccessibilityNotificationName NSAccessibilitySelectedRowsChangedNotification = "AXSelectedRowsChanged";

// Keys of an announcement's user info: the text, and its priority as an integer.
inline const std::string NSAccessibilityAnnouncementKey = "AXAnnouncementKey";
inline const std::string NSAccessibilityPriorityKey = "AXPriorityKey";

enum class NSAccessibilityPriorityLevel : long { low = 10, medium = 50, high = 90 };
