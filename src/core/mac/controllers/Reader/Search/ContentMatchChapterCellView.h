#pragma once

#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicTextField;
class BasicView;
class DisclosureButton;
class NSLayoutConstraint;
class NSTextField;

// The chapter row of an outline of search results: a disclosure button, the chapter's
// bold title on two lines at most and the number of hits, right-aligned. It decides
// nothing: presses, Tab, Shift-Tab and the arrows go to its owner's callbacks. A
// chapter without hits (no expanded flag) has no disclosure button and no focusable
// item. The title's height follows the row's width when the row is resized. Main thread.
class ContentMatchChapterCellView : public BasicTableCellView, public BasicOutlineChapterProtocol {
public:
  using Callback = std::function<void()>;

  static constexpr const char* identifier = "ContentMatchChapterCellView";

  explicit ContentMatchChapterCellView(NSRect frame = {});
  explicit ContentMatchChapterCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<ContentMatchChapterCellView> makeWithViews();

  virtual void configure(const std::string& title, const std::string& resultsText, std::optional<bool> expanded,
                         Callback toggleExpandedMethod, Callback tabMethod, Callback backtabMethod,
                         Callback upArrowMethod, Callback downArrowMethod, Callback resizedMethod);
  void setDisclosureState(bool expanded) override;
  virtual void layoutTitle();
  virtual void updateDisclosureAccessibility();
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
  std::shared_ptr<BasicTextField> resultsLabel() const { return resultsLabel_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  const std::string& titleText() const { return titleText_; }

protected:
  // Puts the row's views and constraints into a new row.
  static void placeViews(ContentMatchChapterCellView& cell);

private:
  virtual void bindTrackingAndKeys();

  weak<BasicView> theView_;
  weak<DisclosureButton> disclosureButton_;
  weak<NSTextField> titleTextField_;
  weak<NSLayoutConstraint> titleTextHeightConstraint_;
  weak<NSLayoutConstraint> titleTextFieldTrailingConstraint_;
  weak<BasicTextField> resultsLabel_;
  weak<BasicBox> bottomLine_;
  Callback toggleExpandedMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback upArrowMethod_;
  Callback downArrowMethod_;
  Callback resizedMethod_;
  std::string titleText_;
  bool adjustOnFirstDraw_ = true;
  Cancellables subscriptions_;
};

// The chapter row of the Figures tab: the content chapter row under its own identifier.
class FigureMatchChapterCellView : public ContentMatchChapterCellView {
public:
  static constexpr const char* identifier = "FigureMatchChapterCellView";
  using ContentMatchChapterCellView::ContentMatchChapterCellView;
  static std::shared_ptr<FigureMatchChapterCellView> makeWithViews();
};
