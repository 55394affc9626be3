#pragma once

#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class BasicView;
class DisclosureButton;
class HighlightListSection;
class NSAttributedString;
class NSBox;
class NSLayoutConstraint;
class NSTextField;

// The chapter row of the Highlights & Notes outline: the section's bold title on up to
// two lines after a disclosure button, a thin line under it and a border while
// selected. It decides nothing about expansion: presses and keys go to its owner.
class AnnotationChapterCellView : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using Callback = std::function<void()>;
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
  void setDisclosureState(bool expanded) override;
  virtual void updateTitleHeight();
  virtual void updateAccessibility();
  void setFrame(NSRect frame) override;
  void draw(NSRect dirtyRect) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<DisclosureButton> disclosureButton() const { return disclosureButton_.get(); }
  std::shared_ptr<NSTextField> titleTextField() const { return titleTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleTextHeightConstraint() const { return titleTextHeightConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleTextFieldTrailingConstraint() const
  {
    return titleTextFieldTrailingConstraint_.get();
  }
  std::shared_ptr<NSBox> bottomLine() const { return bottomLine_.get(); }
  const std::shared_ptr<HighlightListSection>& highlightListSection() const { return highlightListSection_; }
  const std::string& titleText() const { return titleText_; }

private:
  virtual void bindEvents();
  void pressedRow();

  weak<BasicView> theView_;
  weak<DisclosureButton> disclosureButton_;
  weak<NSTextField> titleTextField_;
  weak<NSLayoutConstraint> titleTextHeightConstraint_;
  weak<NSLayoutConstraint> titleTextFieldTrailingConstraint_;
  weak<NSBox> bottomLine_;

  ToggleCallback toggleExpandedMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback upArrowMethod_;
  Callback downArrowMethod_;
  std::shared_ptr<HighlightListSection> highlightListSection_;
  std::string titleText_;
  Cancellables subscriptions_;
};
