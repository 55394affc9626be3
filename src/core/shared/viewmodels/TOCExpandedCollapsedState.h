#pragma once

// The expand-all or collapse-all state of a table-of-contents view.
enum class TOCExpandedCollapsedState { expanded = 0, collapsed = 1, none = 2 };
