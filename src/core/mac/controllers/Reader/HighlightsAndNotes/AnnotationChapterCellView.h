#pragma once

#include "core/mac/ui/tables/DisclosureChapterCellView.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class HighlightListSection;
class NSBox;

// The chapter row of the Highlights & Notes outline: the section's bold title on up to
// two lines after a disclosure button, a thin line under it and a border while
// selected. It decides nothing about expansion: presses and keys go to its owner.
class AnnotationChapterCellView : public DisclosureChapterCellView {
public:
  using ToggleCallback = std::function<void(const std::shared_ptr<HighlightListSection>&)>;

  static constexpr const char* identifier = "AnnotationChapterCellView";

  explicit AnnotationChapterCellView(NSRect frame = {});
  explicit AnnotationChapterCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<AnnotationChapterCellView> makeWithViews();

  // (title height, row height) for a title at a row width.
  static std::pair<CGFloat, CGFloat> heights(const std::string& forTitle, CGFloat width);

  // `expanded` is none for a section listed without highlights.
  virtual void configure(const std::string& title, const std::shared_ptr<HighlightListSection>& section,
                         std::optional<bool> expanded, ToggleCallback toggleExpandedMethod, CGFloat titleHeight,
                         Callback tabMethod, Callback backtabMethod, Callback upArrowMethod, Callback downArrowMethod);
  virtual void updateTitleHeight();
  virtual void updateAccessibility() { updateDisclosureAccessibility(); }
  void setFrame(NSRect frame) override;

  std::shared_ptr<NSBox> bottomLine() const { return bottomLine_.get(); }
  const std::shared_ptr<HighlightListSection>& highlightListSection() const { return highlightListSection_; }

private:
  virtual void bindEvents();

  weak<NSBox> bottomLine_;
  ToggleCallback toggleExpandedMethod_;
  std::shared_ptr<HighlightListSection> highlightListSection_;
};
