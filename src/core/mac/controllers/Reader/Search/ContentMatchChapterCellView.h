#pragma once

#include "core/mac/ui/tables/DisclosureChapterCellView.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicTextField;

// The chapter row of an outline of search results: a disclosure button, the chapter's
// bold title on two lines at most and the number of hits, right-aligned. It decides
// nothing: presses, Tab, Shift-Tab and the arrows go to its owner's callbacks. A
// chapter without hits (no expanded flag) has no disclosure button and no focusable
// item. The title's height follows the row's width when the row is resized. Main thread.
class ContentMatchChapterCellView : public DisclosureChapterCellView {
public:
  static constexpr const char* identifier = "ContentMatchChapterCellView";

  explicit ContentMatchChapterCellView(NSRect frame = {});
  explicit ContentMatchChapterCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<ContentMatchChapterCellView> makeWithViews();

  virtual void configure(const std::string& title, const std::string& resultsText, std::optional<bool> expanded,
                         Callback toggleExpandedMethod, Callback tabMethod, Callback backtabMethod,
                         Callback upArrowMethod, Callback downArrowMethod, Callback resizedMethod);
  virtual void layoutTitle();
  void setFrame(NSRect frame) override;

  std::shared_ptr<BasicTextField> resultsLabel() const { return resultsLabel_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }

protected:
  // Puts the row's views and constraints into a new row.
  static void placeViews(ContentMatchChapterCellView& cell);

private:
  weak<BasicTextField> resultsLabel_;
  weak<BasicBox> bottomLine_;
  Callback toggleExpandedMethod_;
  Callback resizedMethod_;
  bool adjustOnFirstDraw_ = true;
};

// The chapter row of the Figures tab: the content chapter row under its own identifier.
class FigureMatchChapterCellView : public ContentMatchChapterCellView {
public:
  static constexpr const char* identifier = "FigureMatchChapterCellView";
  using ContentMatchChapterCellView::ContentMatchChapterCellView;
  static std::shared_ptr<FigureMatchChapterCellView> makeWithViews();
};
