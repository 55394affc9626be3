#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicBox;
class BasicView;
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
class ContentMatchItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;

  static constexpr const char* identifier = "ContentMatchItemCellView";
  // The room the title button leaves in the row.
  static constexpr CGFloat horizontalRoom = 51;

  explicit ContentMatchItemCellView(NSRect frame = {});
  explicit ContentMatchItemCellView(const NSCoder& coder);

  // The row with its views and constraints in place, as the outline makes it.
  static std::shared_ptr<ContentMatchItemCellView> makeWithViews();

  virtual void configure(const std::shared_ptr<SearchHitViewModelProtocol>& searchHit, const std::string& pageLabel,
                         bool showBottomLine, bool isCurrentPage, CGFloat titleHeight, Callback actionMethod,
                         Callback tabMethod, Callback backtabMethod, Callback resizedMethod);
  virtual void layoutTitle();
  virtual void setCurrentPage();
  virtual void clearCurrentPage();
  void setFrame(NSRect frame) override;

  std::shared_ptr<BasicView> theView() const { return theView_.get(); }
  std::shared_ptr<SearchResultsTextButton> titleButton() const { return titleButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleButtonHeightConstraint() const { return titleButtonHeightConstraint_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  const std::shared_ptr<SearchHitViewModelProtocol>& searchHit() const { return searchHit_; }
  const std::optional<NSAttributedString>& lastResultTitle() const { return lastResultTitle_; }
  const std::string& labelText() const { return labelText_; }

private:
  virtual void bindTrackingAndKeys();

  weak<BasicView> theView_;
  weak<SearchResultsTextButton> titleButton_;
  weak<NSLayoutConstraint> titleButtonHeightConstraint_;
  weak<BasicBox> currentPageLine_;
  weak<BasicBox> bottomLine_;
  Callback actionMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback resizedMethod_;
  std::shared_ptr<SearchHitViewModelProtocol> searchHit_;
  std::optional<NSAttributedString> attrPageLabel_;
  std::optional<NSAttributedString> lastResultTitle_;
  std::string labelText_;
  Cancellables subscriptions_;
};
