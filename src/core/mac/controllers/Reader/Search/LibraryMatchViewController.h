#pragma once

#include "core/mac/controllers/Reader/Search/TypeAheadResultViewController.h"
#include "core/mac/controllers/Reader/Search/TypeAheadResults.h"
#include "platform/appkit/text/NSTextAttachmentCell.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BasicButton;
class BasicTextField;
class BookViewModel;
class DownloadProgressImageView;

// Keeps a live view beside the text it is attached to. The row places the view when it
// lays out, never while the text draws.
class CustomAttachmentCell : public NSTextAttachmentCell {
public:
  explicit CustomAttachmentCell(std::shared_ptr<NSView> view) : view(std::move(view)) {}
  const std::shared_ptr<NSView> view;
};

// A type-ahead row of the library search: a book's cover, its title with the book's
// download indicator right after it, and its author; a click anywhere chooses it. The
// cover arrives later; one that arrives after the row has moved to another book is
// dropped.
class LibraryMatchViewController : public TypeAheadResultViewController {
public:
  explicit LibraryMatchViewController(const NSCoder& coder);
  ~LibraryMatchViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;
  void viewDidLayout() override;

  void attach(const std::shared_ptr<BasicView>& parent, const std::shared_ptr<NSLayoutConstraint>& heightConstraint) override;
  void setResult(const TypeAheadResults& result) override;
  CGFloat fitHeight() override;
  virtual void bindRow();
  virtual void setCoverImage(const std::optional<std::vector<std::uint8_t>>& pngData);

  static constexpr CGFloat maxImageWidth = 35;
  static constexpr CGFloat maxImageHeight = 45;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicButton> bookCoverButton() const { return bookCoverButton_.get(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicTextField> authorLabel() const { return authorLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleLeadingConstraint() const { return titleLeadingConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> authorLeadingConstraint() const { return authorLeadingConstraint_.get(); }
  const std::shared_ptr<DownloadProgressImageView>& downloadedImageView() const { return downloadedImageView_; }
  const std::optional<std::string>& bookIndentifier() const { return bookIndentifier_; }
  CGFloat imageWidth() const { return imageWidth_; }
  CGFloat imageHeight() const { return imageHeight_; }
  const std::optional<TypeAheadResults>& result() const { return result_; }

private:
  static Task<> loadCover(std::weak_ptr<LibraryMatchViewController> row, std::shared_ptr<BookViewModel> book);
  void placeDownloadIndicator();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> innerView_;
  weak<BasicView> bookCoverView_;
  weak<BasicButton> bookCoverButton_;
  weak<NSLayoutConstraint> bookCoverButtonWidthConstraint_;
  weak<NSLayoutConstraint> bookCoverButtonHeightConstraint_;
  weak<BasicTextField> titleLabel_;
  weak<NSLayoutConstraint> titleLeadingConstraint_;
  weak<NSLayoutConstraint> titleHeightConstraint_;
  weak<BasicTextField> authorLabel_;
  weak<NSLayoutConstraint> authorLeadingConstraint_;
  Cancellables subscriptions_;
  std::optional<TypeAheadResults> result_;
  weak<NSLayoutConstraint> heightConstraint_;
  weak<BasicView> parentView_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::optional<TaskHandle<>> imageFetchTask_;
  std::optional<std::string> bookIndentifier_;
  CGFloat imageWidth_ = maxImageWidth;
  CGFloat imageHeight_ = maxImageHeight;
  std::shared_ptr<DownloadProgressImageView> downloadedImageView_;
};
