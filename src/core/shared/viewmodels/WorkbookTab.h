#pragma once

// The tabs of the workbook panel, in the panel's order.
enum class WorkbookTab { annotations, bookmarks, flashcards };
