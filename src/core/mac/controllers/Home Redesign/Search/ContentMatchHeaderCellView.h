#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicImageView;
class BasicTextField;
class BasicView;
class BookViewModel;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSStoryboard;
class ResourceKindViewController;
class TintedImageButton;

// The first row of the library search panel: the book's cover, resource kinds, title and
// edition and the close button. It takes the keyboard focus on the cover and says which
// book it shows; the cover closes the panel and opens the book, the close button and
// Escape close the panel.
class ContentMatchHeaderCellView : public BasicTableCellView {
public:
  static constexpr const char* identifier = "ContentMatchHeaderCellView";
  static constexpr CGFloat rowHeight = 181;

  explicit ContentMatchHeaderCellView(const NSCoder& coder);

  virtual void focusAndAnnounce();
  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  virtual void loadCover();
  virtual void bindEvents();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<TintedImageButton> closeViewButton() const { return closeViewButton_; }
  std::shared_ptr<BasicView> bookCoverView() const { return bookCoverView_; }
  std::shared_ptr<BasicImageView> bookCover() const { return bookCover_; }
  std::shared_ptr<BasicView> resourceKindView() const { return resourceKindView_; }
  std::shared_ptr<BasicTextField> bookTitle() const { return bookTitle_; }
  std::shared_ptr<BasicTextField> bookEditionLabel() const { return bookEditionLabel_; }
  std::shared_ptr<BasicBox> topDividerLine() const { return topDividerLine_; }

private:
  std::weak_ptr<ContentMatchHeaderCellView> weakSelf();
  void closePanel();

  std::shared_ptr<BasicView> theView_;
  std::shared_ptr<TintedImageButton> closeViewButton_;
  std::shared_ptr<BasicView> bookCoverView_;
  std::shared_ptr<BasicImageView> bookCover_;
  std::shared_ptr<BasicView> resourceKindView_;
  std::shared_ptr<NSLayoutConstraint> resourceKindWidthConstraint_;
  std::shared_ptr<NSLayoutConstraint> resourceKindHeightConstraint_;
  std::shared_ptr<BasicTextField> bookTitle_;
  std::shared_ptr<BasicTextField> bookEditionLabel_;
  std::shared_ptr<BasicBox> topDividerLine_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<ResourceKindViewController> resourceKindViewController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  Cancellables subscriptions_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  // The book whose cover is on its way; a reused row drops another book's cover.
  std::string coverBookId_;
};
