#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class BookContentSearchResultsViewModel;
class BookViewModel;
class ButtonWithTwoImages;
class LibraryCoordinator;
class NSColor;
class NSImage;
class NSMutableParagraphStyle;
class NSShadow;

// One row of the Book Content results: a downloaded book whose text matched, with its
// cover, title and author and a button with its number of matches. The button or the
// row opens the book's matches in the side panel; the cover, title or author open the
// book at its first match.
class LibraryContentMatchItem : public BasicTableCellView {
public:
  static constexpr const char* identifier = "LibraryContentMatchItem";
  static constexpr CGFloat rowHeight = 120;

  explicit LibraryContentMatchItem(const NSCoder& coder);

  // Shows the decoded cover, or the default cover without data or when it does not decode.
  virtual void setCoverImage(const std::optional<std::vector<std::uint8_t>>& data);
  virtual void loadCover(const std::shared_ptr<BookViewModel>& book);
  virtual void bindControls();
  virtual void configure(const std::shared_ptr<BookViewModel>& book, const std::string& query,
                         const std::shared_ptr<BookContentSearchResultsViewModel>& results,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         std::function<void()> backtabMethod,
                         std::function<void(const std::shared_ptr<BookViewModel>&)> focusMethod);
  virtual void setFocused(bool focused);

  std::shared_ptr<BasicButton> coverButton() const { return coverButton_; }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_; }
  std::shared_ptr<BasicTextField> authorLabel() const { return authorLabel_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_; }
  std::shared_ptr<BasicBox> topLine() const { return topLine_; }
  std::shared_ptr<ButtonWithTwoImages> showResultsButton() const { return showResultsButton_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  const std::optional<std::string>& bookIndentifier() const { return bookIndentifier_; }

private:
  std::weak_ptr<LibraryContentMatchItem> weakSelf();
  void openFirstHit();
  void showMatches(const std::shared_ptr<BasicButton>& anchor);
  void applyToolTips(bool show);
  void setHovered(bool hovered);
  void showAuthor(const std::shared_ptr<NSColor>& color);

  std::shared_ptr<BasicButton> coverButton_;
  std::shared_ptr<BasicTextField> titleLabel_;
  std::shared_ptr<BasicTextField> authorLabel_;
  std::shared_ptr<BasicView> innerView_;
  std::shared_ptr<BasicBox> topLine_;
  std::shared_ptr<ButtonWithTwoImages> showResultsButton_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::string query_;
  std::shared_ptr<BookContentSearchResultsViewModel> results_;
  std::shared_ptr<NSShadow> dropShadow_;
  std::string coverButtonToolTip_, titleLabelToolTip_, authorLabelToolTip_, innerViewToolTip_,
      showResultsButtonToolTip_;
  std::shared_ptr<NSMutableParagraphStyle> paragraphStyle_;
  std::optional<std::string> bookIndentifier_;
  Cancellables subscriptions_;
  std::function<void()> backtabMethod_;
  std::shared_ptr<NSImage> defaultCover_;
  std::function<void(const std::shared_ptr<BookViewModel>&)> focusMethod_;
};
