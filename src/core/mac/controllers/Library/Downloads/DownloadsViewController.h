#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>

class BasicButton;
class BasicView;
class Book;
class BookViewModel;
class DownloadsDetailsViewController;
class LibraryCoordinator;
class NSBox;
class NSLayoutConstraint;
class NSStoryboard;
class Popovers;
class ProgressIndicatorViewController;

// The library window's downloads strip: a button titled with the number of queued
// books that opens the download details popover, and a bar with the queue's progress,
// each queued book one unit (three books, the first half done: a sixth). The queue
// itself is the details controller's; the strip hands it every request and
// cancellation and follows the progress it publishes. It hides itself, and closes its
// popover, whenever the queue is empty. Main thread only.
class DownloadsViewController : public NSViewController {
public:
  explicit DownloadsViewController(const NSCoder& coder);
  ~DownloadsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Stores the coordinator (weakly) and binds.
  void configure(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void downloadCanceled(const std::shared_ptr<Book>& book);
  void updateDownloadCount(long count);
  void bind();
  void downloadRequested(const std::shared_ptr<BookViewModel>& bookViewModel);

  NSStoryboard& commonStoryboard();
  NSStoryboard& libraryStoryboard();
  const std::shared_ptr<ProgressIndicatorViewController>& downloadProgressIndicatorVC();
  const std::shared_ptr<DownloadsDetailsViewController>& currentDownloadsVC();

  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicButton> downloadDetailsButton() const { return downloadDetailsButton_.get(); }
  std::shared_ptr<BasicView> downloadProgressView() const { return downloadProgressView_.get(); }
  const std::shared_ptr<Popovers>& downloadDetailsPopup() const { return downloadDetailsPopup_; }

private:
  void updateOverallProgress(std::optional<double> progress);
  void showDownloadDetails();
  void closePopup();
  std::weak_ptr<DownloadsViewController> weakSelf();

  std::shared_ptr<BasicView> theView_;
  weak<NSBox> topLine_;
  weak<BasicButton> downloadDetailsButton_;
  weak<BasicView> downloadProgressView_;
  weak<NSLayoutConstraint> downloadProgressViewWidthConstraint_;
  weak<NSLayoutConstraint> downloadProgressViewHeightConstraint_;
  weak<NSBox> bottomLine_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSStoryboard> libraryStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> downloadProgressIndicatorVC_;
  std::shared_ptr<Popovers> downloadDetailsPopup_;
  Cancellables subscriptions_;
  std::shared_ptr<DownloadsDetailsViewController> currentDownloadsVC_;
};
