#pragma once

#include "core/mac/ui/tables/BasicTableView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicButton;
class BasicTextField;
class BasicView;
class Book;
class BookViewModel;
class DownloadsViewController;
class LibraryCoordinator;
class NSImage;
class NSImageView;
class NSLayoutConstraint;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;
struct DownloadState;

// The download queue and the content of the downloads popover: the book downloading
// now (cover, title, author, progress bar, Cancel) and the books waiting behind it,
// one row each. It downloads nothing itself: it follows the active book's download
// state, moves on when that book reaches the device, publishes the active book's
// progress for the strip and announces it, at most once every 5 s below 100 %. Books
// are told apart by their identifier. Main thread only.
class DownloadsDetailsViewController : public NSViewController, public BasicTableViewDataSource {
public:
  static constexpr CGFloat closedHeight = 12;
  static constexpr CGFloat openedHeight = 304;
  static constexpr double announceInterval = 5;

  explicit DownloadsDetailsViewController(const NSCoder& coder);
  ~DownloadsDetailsViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;

  // The active book's progress, 0 to 1; none while no book reports progress.
  Published<std::optional<double>>& currentProgress() { return currentProgress_; }
  NSStoryboard& commonStoryboard();
  const std::shared_ptr<ProgressIndicatorViewController>& progressIndicatorVC();

  // Queues the book (also a second time) and starts it when nothing is active; the
  // number of waiting books plus one.
  virtual long enqueueDownload(const std::shared_ptr<BookViewModel>& bookViewModel);
  // Takes every entry of the book out of the queue and out of the active place; the
  // books left.
  virtual long dequeueDownload(const std::shared_ptr<Book>& book);
  virtual void startNextDownload();
  virtual long downloadCount() const;
  virtual void showActiveDownload();
  virtual void announceProgress(const std::string& title, double progress);
  virtual void setCover(const std::optional<std::vector<std::uint8_t>>& pngData);
  virtual void downloadFinished(const std::shared_ptr<Book>& book);
  void handleDownloadState(const std::optional<DownloadState>& state, const std::shared_ptr<BookViewModel>& book);

  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;

  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<DownloadsViewController> downloadsViewController;
  const std::vector<std::shared_ptr<BookViewModel>>& pendingBookDownloads() const { return pendingBookDownloads_; }
  std::shared_ptr<BookViewModel> activelyDownloadingViewModel() const { return activelyDownloadingViewModel_.lock(); }

  std::shared_ptr<NSTextField> currentlyDownloadingLabel() const { return currentlyDownloadingLabel_.get(); }
  std::shared_ptr<NSTextField> pendingDownloadsLabel() const { return pendingDownloadsLabel_.get(); }
  std::shared_ptr<BasicBox> lineAboveTableView() const { return lineAboveTableView_.get(); }
  std::shared_ptr<BasicTableView> table() const { return tableView_.get(); }
  std::shared_ptr<NSLayoutConstraint> coverContainerViewBottomConstraint() const
  {
    return coverContainerViewBottomConstraint_.get();
  }
  std::shared_ptr<NSImageView> coverImageView() const { return coverImageView_.get(); }
  std::shared_ptr<BasicTextField> titleLabel() const { return titleLabel_.get(); }
  std::shared_ptr<BasicTextField> authorLabel() const { return authorLabel_.get(); }
  std::shared_ptr<BasicButton> cancelDownloadButton() const { return cancelDownloadButton_.get(); }
  const std::shared_ptr<NSImage>& defaultCover() const { return defaultCover_; }

private:
  void bindCancelButton();
  void reloadTable();
  // Opens the waiting area while books wait, else closes it.
  void setWaitingArea(CGFloat height);
  void setWaitingAreaByList();
  void removeEntries(const std::string& bookId);
  // A queued book whose download ends back in the cloud failed: it leaves the queue.
  void watchForFailure(const std::shared_ptr<BookViewModel>& book);
  bool isQueued(const std::string& bookId) const;
  std::weak_ptr<DownloadsDetailsViewController> weakSelf();

  weak<NSTextField> currentlyDownloadingLabel_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<NSTextField> pendingDownloadsLabel_;
  weak<BasicBox> lineAboveTableView_;
  weak<BasicTableView> tableView_;
  weak<NSView> coverContainerView_;
  weak<NSLayoutConstraint> coverContainerViewBottomConstraint_;
  weak<NSImageView> coverImageView_;
  weak<BasicTextField> titleLabel_;
  weak<NSLayoutConstraint> titleLabelHeightConstraint_;
  weak<BasicTextField> authorLabel_;
  weak<NSLayoutConstraint> authorLabelHeightConstraint_;
  weak<BasicButton> cancelDownloadButton_;

  Published<std::optional<double>> currentProgress_{std::nullopt};
  std::vector<std::shared_ptr<BookViewModel>> pendingBookDownloads_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::optional<double> lastAnnounceTime_;
  std::shared_ptr<NSImage> defaultCover_;
  Cancellables subscriptions_;
  Cancellables failureWatches_;
  std::weak_ptr<BookViewModel> activelyDownloadingViewModel_;
  // The height of the popover above the waiting area.
  CGFloat topHeight_ = 0;
};
