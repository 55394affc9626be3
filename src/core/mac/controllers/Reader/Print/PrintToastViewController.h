#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicImageView;
class BasicTextField;
class BasicView;
class BookViewModel;
class NSAttributedString;
class NSImage;
class NSLayoutConstraint;
class NSStoryboard;
class PopupWindows;
class PrintCoordinator;
class PrinterView;
class ProgressIndicatorViewController;
class URL;

// One print job and the toast that shows it: asks the framework for the range's page
// images, fetches them one after another while the toast spins at the top-right corner
// of the first window, then closes the toast and prints the images through the print
// panel. Any failure closes the toast and is reported once, through the coordinator.
// Scene "PrintToastViewController" of the "Print" storyboard. Main thread only.
class PrintToastViewController : public NSViewController {
public:
  explicit PrintToastViewController(const NSCoder& coder);
  ~PrintToastViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void dismissToast();
  virtual void showToast(const NSAttributedString& header, const NSAttributedString& description);
  virtual void positionToast();
  virtual void callOutToPrintService(const std::string& fromPage, const std::string& toPage);
  virtual void printFailed(const std::string& message, const std::string& debugReason);
  virtual void startPrinting();
  virtual void imageDownloaded(const std::shared_ptr<NSImage>& image);
  virtual void downloadImage(const URL& url);
  virtual void startPageDownload(const std::vector<std::string>& urls);
  // Runs the job to its end by itself.
  virtual void startPrintJob(const std::string& fromPage, const std::string& toPage,
                             const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& disclaimer,
                             const std::shared_ptr<PrintCoordinator>& printCoordinator,
                             const std::shared_ptr<PrintToastViewController>& printToastVC);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicImageView> image() const { return image_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  std::shared_ptr<BasicTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicTextField> descriptionLabel() const { return descriptionLabel_.get(); }
  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }
  const std::vector<std::string>& pngUrls() const { return pngUrls_; }
  const std::vector<std::shared_ptr<NSImage>>& images() const { return images_; }
  const std::shared_ptr<PrinterView>& printView() const { return printView_; }
  const std::string& disclaimer() const { return disclaimer_; }
  ProgressIndicatorViewController& progressIndicatorVC();

private:
  NSStoryboard& commonStoryboard();
  std::shared_ptr<PrintToastViewController> self();
  // The next page's address, or a failure when it is none the job may fetch.
  void downloadPage(std::size_t index);

  std::shared_ptr<BasicView> theView_;
  weak<BasicImageView> image_;
  weak<NSLayoutConstraint> imageLeadingConstraint_;
  weak<NSLayoutConstraint> imageTopConstraint_;
  weak<NSLayoutConstraint> imageBottomConstraint_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  weak<BasicTextField> headerLabel_;
  weak<BasicTextField> descriptionLabel_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::vector<std::string> pngUrls_;
  std::vector<std::shared_ptr<NSImage>> images_;
  const std::shared_ptr<PrinterView> printView_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::string disclaimer_;
  std::weak_ptr<PrintCoordinator> printCoordinator_;
  std::weak_ptr<PrintToastViewController> printToastVC_;
};
