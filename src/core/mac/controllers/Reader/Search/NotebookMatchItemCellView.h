#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <string>

class BasicBox;
class BasicImageView;
class BasicTextField;
class BasicView;
class BookViewModel;
class HighlightItem;
class NSLayoutConstraint;
class NSTextField;

// A highlight or note found by a search: a bar in the highlight's colour (with the
// sharer's initials on that colour above it for a shared highlight), the passage with
// the term emphasised (six lines at most, shortened in front of the term when longer),
// the page label, the whole note when there is one, the current-hit bar and a line
// under the row. Heights follow the row's width when the row is resized. Main thread.
class NotebookMatchItemCellView : public BasicTableCellView {
public:
  using Callback = std::function<void()>;

  static constexpr const char* identifier = "NotebookMatchItemCellView";
  static constexpr CGFloat textRoom = 76;
  static constexpr CGFloat maxPassageLines = 6;

  explicit NotebookMatchItemCellView(NSRect frame = {});
  explicit NotebookMatchItemCellView(const NSCoder& coder);

  static std::shared_ptr<NotebookMatchItemCellView> makeWithViews();

  // "AB" for "Ada Byron"; empty for a name without name parts.
  static std::string initials(const std::string& name);

  virtual void configure(const NSAttributedString& dateText, const std::string& text, const std::string& noteText,
                         const std::shared_ptr<HighlightItem>& highlight, bool isCurrentPage,
                         const std::string& searchTerm, const std::shared_ptr<BookViewModel>& bookViewModel,
                         Callback resizedMethod, Callback actionMethod, Callback tabMethod, Callback backtabMethod);
  virtual void layoutHeights();
  virtual void setCurrentPage();
  virtual void clearCurrentPage();
  void setFrame(NSRect frame) override;
  bool becomeFirstResponder() override;

  std::shared_ptr<BasicImageView> sharedByImageView() const { return sharedByImageView_.get(); }
  std::shared_ptr<BasicTextField> sharedByTextField() const { return sharedByTextField_.get(); }
  std::shared_ptr<BasicBox> highlightColorLine() const { return highlightColorLine_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightColorLineTopConstraint() const
  {
    return highlightColorLineTopConstraint_.get();
  }
  std::shared_ptr<BasicTextField> highlightedText() const { return highlightedText_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightedTextTopConstraint() const { return highlightedTextTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> highlightedTextHeightConstraint() const
  {
    return highlightedTextHeightConstraint_.get();
  }
  std::shared_ptr<NSTextField> pageLabel() const { return pageLabel_.get(); }
  std::shared_ptr<BasicImageView> noteImageView() const { return noteImageView_.get(); }
  std::shared_ptr<BasicTextField> noteTextField() const { return noteTextField_.get(); }
  std::shared_ptr<NSLayoutConstraint> noteTextHeightConstraint() const { return noteTextHeightConstraint_.get(); }
  std::shared_ptr<BasicBox> currentPageLine() const { return currentPageLine_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<BasicView> contentView() const { return contentView_.get(); }
  std::shared_ptr<NSLayoutConstraint> contentViewHeightConstraint() const { return contentViewHeightConstraint_.get(); }
  const std::string& labelText() const { return labelText_; }

private:
  virtual void bindTrackingAndKeys();

  weak<BasicImageView> sharedByImageView_;
  weak<BasicTextField> sharedByTextField_;
  weak<BasicBox> highlightColorLine_;
  weak<NSLayoutConstraint> highlightColorLineTopConstraint_;
  weak<BasicTextField> highlightedText_;
  weak<NSLayoutConstraint> highlightedTextTopConstraint_;
  weak<NSLayoutConstraint> highlightedTextHeightConstraint_;
  weak<NSTextField> pageLabel_;
  weak<NSLayoutConstraint> pageLabelWidthConstraint_;
  weak<BasicImageView> noteImageView_;
  weak<BasicTextField> noteTextField_;
  weak<NSLayoutConstraint> noteTextHeightConstraint_;
  weak<BasicBox> currentPageLine_;
  weak<BasicBox> bottomLine_;
  weak<BasicView> contentView_;
  weak<NSLayoutConstraint> contentViewHeightConstraint_;
  Callback actionMethod_;
  Callback tabMethod_;
  Callback backtabMethod_;
  Callback resizedMethod_;
  std::string noteTextIn_;
  std::shared_ptr<HighlightItem> highlight_;
  std::string highlightedTextValue_;
  std::string noteText_;
  std::string searchTerm_;
  std::string labelText_;
  Cancellables subscriptions_;
};
