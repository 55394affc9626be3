#pragma once

#include "platform/dependencies/IdentifiedArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class HighlightItem;

// The table-of-contents section that a section row of the highlights list stands for.
struct AnnotationTOCItem {
  std::int32_t id = 0;
  std::string title; // "" when the table of contents gives none
  bool operator==(const AnnotationTOCItem&) const = default;
};

// One row of the highlights-and-notes list, keyed by a String id unique in the list:
// "toc_12", "highlight_7", or a placeholder's name ("empty" ...).
class AnnotationRowType {
public:
  enum class Placeholder { empty, unavailable, emptyFilteredHighlights, emptyFilteredHighlightsWithNotes };

  static AnnotationRowType section(AnnotationTOCItem item) { return AnnotationRowType(Value(std::move(item))); }
  static AnnotationRowType item(std::shared_ptr<HighlightItem> item) { return AnnotationRowType(Value(std::move(item))); }
  static AnnotationRowType placeholder(Placeholder kind) { return AnnotationRowType(Value(kind)); }
  static AnnotationRowType empty() { return placeholder(Placeholder::empty); }
  static AnnotationRowType unavailable() { return placeholder(Placeholder::unavailable); }
  static AnnotationRowType emptyFilteredHighlights() { return placeholder(Placeholder::emptyFilteredHighlights); }
  static AnnotationRowType emptyFilteredHighlightsWithNotes()
  {
    return placeholder(Placeholder::emptyFilteredHighlightsWithNotes);
  }

  std::string id() const;
  // The payloads; none for a row of another kind.
  const AnnotationTOCItem* sectionItem() const { return std::get_if<AnnotationTOCItem>(&value_); }
  const std::shared_ptr<HighlightItem>* highlightItem() const
  {
    return std::get_if<std::shared_ptr<HighlightItem>>(&value_);
  }
  const Placeholder* placeholderKind() const { return std::get_if<Placeholder>(&value_); }

private:
  using Value = std::variant<AnnotationTOCItem, std::shared_ptr<HighlightItem>, Placeholder>;
  explicit AnnotationRowType(Value value) : value_(std::move(value)) {}
  Value value_;
};

using AnnotationRows = IdentifiedArray<std::string, AnnotationRowType>;
AnnotationRows makeAnnotationRows(const std::vector<AnnotationRowType>& rows = {});
