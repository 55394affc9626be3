#pragma once

// The kinds of row of the highlights-and-notes list.
enum class AnnotationRowType { section, item, empty, unavailable, emptyFilteredHighlights, emptyFilteredHighlightsWithNotes };
