#pragma once

#include "core/mac/ui/tables/BasicTableCellView.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/PassthroughSubject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class BookViewModel;
class LibraryCoordinator;
class NSImage;
class NSImageView;
class NSLayoutConstraint;

// One waiting book in the downloads popover's list: its cover, title and author, and a
// Cancel button that stops its download. The row's body changes colour under the
// pointer and hands Tab and Shift-Tab to the row's own subjects instead of the
// window's key-view loop. Main thread only.
class DownloadDetailsItem : public BasicTableCellView {
public:
  static constexpr const char* identifier = "DownloadDetailsItem";
  static constexpr CGFloat rowHeight = 80;
  static constexpr int maxLabelLines = 2;

  explicit DownloadDetailsItem(NSRect frame = {0, 0, 400, rowHeight});
  explicit DownloadDetailsItem(const NSCoder& coder);
  void didMake() override;

  void configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                 const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void setRowToolTip(const std::string& text);
  // No data, or data that is no image: the default cover.
  void setCoverImage(const std::optional<std::vector<std::uint8_t>>& pngData);
  void configureAsPending(const std::shared_ptr<BookViewModel>& bookViewModel);
  void bindControls();
  void fitLabelHeights();
  void draw(NSRect dirtyRect) override;

  const PassthroughSubject<void>& tabPressed() const { return tabPressed_; }
  const PassthroughSubject<void>& backTabPressed() const { return backTabPressed_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> titleLabelHeightConstraint() const { return titleLabelHeightConstraint_.get(); }
  std::shared_ptr<BasicTextField> authorLabel() const { return authorLabel_.get(); }
  std::shared_ptr<NSLayoutConstraint> authorLabelHeightConstraint() const { return authorLabelHeightConstraint_.get(); }
  std::shared_ptr<NSImageView> coverImageView() const { return coverImageView_.get(); }
  std::shared_ptr<BasicView> innerView() const { return innerView_.get(); }
  std::shared_ptr<BasicBox> bottomLine() const { return bottomLine_.get(); }
  std::shared_ptr<BasicButton> cancelDownloadButton() const { return cancelDownloadButton_.get(); }
  const std::shared_ptr<NSImage>& defaultCover() const { return defaultCover_; }

private:
  void buildScene();
  void cancelDownload();

  weak<BasicTextField> titleLabel_;
  weak<NSLayoutConstraint> titleLabelHeightConstraint_;
  weak<BasicTextField> authorLabel_;
  weak<NSLayoutConstraint> authorLabelHeightConstraint_;
  weak<NSView> coverContainerView_;
  weak<NSImageView> coverImageView_;
  weak<BasicView> innerView_;
  weak<BasicBox> bottomLine_;
  weak<BasicButton> cancelDownloadButton_;
  PassthroughSubject<void> tabPressed_;
  PassthroughSubject<void> backTabPressed_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  Cancellables subscriptions_;
  std::shared_ptr<NSImage> defaultCover_;
};
