#pragma once

#include "core/mac/controllers/Reader/Search/ResultItemCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <optional>
#include <string>

class NSColor;
class NSLayoutConstraint;
class SearchHitViewModelProtocol;
class SearchResultsTextButton;

// The title of a content hit for a title button `width` wide: the hit's text, or, when
// it is more than twice that wide, a shortened form that keeps the first located term
// in view ("..." and the words before it, then the rest); every located term in the
// term colour and bold.
NSAttributedString makeResultTitle(SearchHitViewModelProtocol& searchHit, const std::shared_ptr<NSColor>& termColor,
                                   CGFloat width);

// One text hit of a search: a wide button with the hit's text (two lines at most) and
// its page label, the current-hit bar and a line under the row. It owns no data: each
// configure replaces the hit, the callbacks and the subscriptions. The title follows
// the row's width when the row is resized. Main thread.
class ContentMatchItemCellView : public ResultItemCellView {
public:
  static constexpr const char* identifier = "ContentMatchItemCellView";

  explicit ContentMatchItemCellView(NSRect frame = {});
  explicit ContentMatchItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<ContentMatchItemCellView> makeWithViews();

  virtual void configure(const std::shared_ptr<SearchHitViewModelProtocol>& searchHit, const std::string& pageLabel,
                         bool showBottomLine, bool isCurrentPage, CGFloat titleHeight, Callback actionMethod,
                         Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void layoutTitle();

  std::shared_ptr<SearchResultsTextButton> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  const std::shared_ptr<SearchHitViewModelProtocol>& searchHit() const { return searchHit_; }
  const std::optional<NSAttributedString>& lastResultTitle() const { return lastResultTitle_; }

private:
  std::shared_ptr<NSColor> termColor() const;
  void setHovered(bool hovered);
  void widthChanged() override;
  virtual void bindTrackingAndKeys();

  weak<SearchResultsTextButton> titleButton_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  std::shared_ptr<SearchHitViewModelProtocol> searchHit_;
  std::optional<NSAttributedString> attrPageLabel_;
  std::optional<NSAttributedString> lastResultTitle_;
  // The title button's width lastResultTitle_ was made for.
  std::optional<CGFloat> titleWidth_;
  // Under the pointer the row takes the hover colour, which is the terms' own colour:
  // the terms then take the colour of the text around them, so that they stay readable.
  bool hovered_ = false;
};
