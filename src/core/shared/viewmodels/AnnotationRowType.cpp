#include "core/shared/viewmodels/AnnotationRowType.h"

#include "core/shared/viewmodels/HighlightItem.h"

std::string AnnotationRowType::id() const
{
  if (const auto* section = sectionItem())
    return "toc_" + std::to_string(section->id);
  if (const auto* highlight = highlightItem())
    return "highlight_" + std::to_string((*highlight)->id);
  switch (*placeholderKind()) {
  case Placeholder::empty:
    return "empty";
  case Placeholder::unavailable:
    return "unavailable";
  case Placeholder::emptyFilteredHighlights:
    return "emptyFilteredHighlights";
  case Placeholder::emptyFilteredHighlightsWithNotes:
    return "emptyFilteredHighlightsWithNotes";
  }
  return "";
}

AnnotationRows makeAnnotationRows(const std::vector<AnnotationRowType>& rows)
{
  return AnnotationRows([](const AnnotationRowType& row) { return row.id(); }, rows);
}
