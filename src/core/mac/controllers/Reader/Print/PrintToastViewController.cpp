#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PrinterView.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLSession.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/content/JQPrintPageRecord.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/LogScrubber.h"

#include <iostream>

namespace {

constexpr NSSize toastSize{460, 64};

std::string bookId(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  return bookViewModel ? bookViewModel->book()->id() : std::string();
}

// What the job writes to standard output passes the log's scrubber like any log line.
void writeOut(const std::string& line) { std::cout << LogScrubber::scrub(line) << std::endl; }

std::string quotedList(const std::vector<std::string>& texts)
{
  std::string list = "[";
  for (std::size_t i = 0; i < texts.size(); ++i)
    list += (i ? ", \"" : "\"") + texts[i] + "\"";
  return list + "]";
}

// The task of one request for print data; it keeps the book view model and the toast
// until the answer has been handled.
Task<> requestPrintData(std::shared_ptr<BookViewModel> bookViewModel, std::shared_ptr<PrintToastViewController> toast,
                        std::string fromPage, std::string toPage)
{
  std::vector<std::string> urls;
  std::optional<std::string> failure;
  try {
    const auto records = co_await bookViewModel->book()->getPrintData(fromPage, toPage);
    for (const auto& record : records)
      urls.push_back(record.url);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure)
    toast->printFailed(NSLocalizedString("The print failed, try your network connection or try to print fewer pages."),
                       "loadPrintData returned an error: " + *failure);
  else
    toast->startPageDownload(urls);
}

} // namespace

PrintToastViewController::PrintToastViewController(const NSCoder& coder)
    : NSViewController(coder), printView_(make<PrinterView>(NSRect{}))
{
}

PrintToastViewController::~PrintToastViewController() = default;

std::shared_ptr<PrintToastViewController> PrintToastViewController::self()
{
  return std::static_pointer_cast<PrintToastViewController>(shared_from_this());
}

// The icon at the leading edge, the two lines beside it, the wheel at the trailing edge.
void PrintToastViewController::loadView()
{
  theView_ = make<BasicView>(NSRect{{0, 0}, toastSize});
  auto icon = make<BasicImageView>(NSRect{0, 0, 24, 24});
  auto header = BasicTextField::label();
  auto description = BasicTextField::label();
  auto progress = make<BasicView>(NSRect{0, 0, 20, 20});
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(icon), std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(description),
        std::shared_ptr<NSView>(progress)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    theView_->addSubview(view);
  }
  const auto& root = theView_;
  auto leading = icon->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16);
  auto top = icon->topAnchor().constraintEqualTo(root->topAnchor(), 20);
  auto bottom = root->bottomAnchor().constraintEqualTo(icon->bottomAnchor(), 20);
  auto width = progress->widthAnchor().constraintEqualToConstant(20);
  auto height = progress->heightAnchor().constraintEqualToConstant(20);
  NSLayoutConstraint::activate({
      leading, top, bottom, width, height,
      icon->widthAnchor().constraintEqualToConstant(24),
      header->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), 12),
      header->trailingAnchor().constraintEqualTo(progress->leadingAnchor(), -12),
      header->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      description->leadingAnchor().constraintEqualTo(header->leadingAnchor()),
      description->trailingAnchor().constraintEqualTo(header->trailingAnchor()),
      description->topAnchor().constraintEqualTo(header->bottomAnchor(), 2),
      progress->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
      progress->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
      root->widthAnchor().constraintEqualToConstant(toastSize.width),
  });
  setView(root);
  image_ = icon;
  imageLeadingConstraint_ = leading;
  imageTopConstraint_ = top;
  imageBottomConstraint_ = bottom;
  progressView_ = progress;
  progressViewWidthConstraint_ = width;
  progressViewHeightConstraint_ = height;
  headerLabel_ = header;
  descriptionLabel_ = description;
}

NSStoryboard& PrintToastViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

ProgressIndicatorViewController& PrintToastViewController::progressIndicatorVC()
{
  if (!progressIndicatorVC_) {
    progressIndicatorVC_ = instantiateControllerOrFail<ProgressIndicatorViewController>(commonStoryboard());
    progressIndicatorVC_->loadViewIfNeeded();
  }
  return *progressIndicatorVC_;
}

void PrintToastViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteDropShadow());
  shadow->setShadowOffset({0, -2});
  shadow->setShadowBlurRadius(2);
  view()->setShadow(shadow);
  image()->setImage(tinted(NSImage::imageNamed("icon_print"), paletteBrightText()));
  image()->setAccessibilityRole("");
  theView_->setCornerRadius(4);
  progressIndicatorVC().install(progressView(), ProgressType::Wheel, progressViewWidthConstraint_.get(),
                                progressViewHeightConstraint_.get(), 1.0);
}

void PrintToastViewController::startPrintJob(const std::string& fromPage, const std::string& toPage,
                                             const std::shared_ptr<BookViewModel>& bookViewModel,
                                             const std::string& disclaimer,
                                             const std::shared_ptr<PrintCoordinator>& printCoordinator,
                                             const std::shared_ptr<PrintToastViewController>& printToastVC)
{
  assertMainThread("PrintToastViewController.startPrintJob");
  logDebug("PrintToastViewController:startPrintJob() for " + bookId(bookViewModel) + " from: " + fromPage +
           " to: " + toPage);
  bookViewModel_ = bookViewModel;
  disclaimer_ = disclaimer;
  printCoordinator_ = printCoordinator;
  printToastVC_ = printToastVC;
  const NSAttributedString header(String::format(NSLocalizedString("Print Job: Pages %@ - %@"), fromPage, toPage),
                                  {{NSAttributedString::Key::font, systemFont13()},
                                   {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
  const NSAttributedString description(
      NSLocalizedString("We’re preparing your pages to print, this could take up to 60 seconds…"),
      {{NSAttributedString::Key::font, systemFont11()},
       {NSAttributedString::Key::foregroundColor, paletteBrighterText()}});
  callOutToPrintService(fromPage, toPage);
  announce(header.string());
  announce(description.string());
  showToast(header, description);
}

void PrintToastViewController::showToast(const NSAttributedString& header, const NSAttributedString& description)
{
  if (currentPopup_)
    currentPopup_->close();
  progressIndicatorVC().showProgress(true);
  headerLabel()->setAttributedStringValue(header);
  headerLabel()->setHidden(false);
  descriptionLabel()->setAttributedStringValue(description);
  descriptionLabel()->setHidden(false);
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::modalNoTitleBar, self(), title().value_or(""));
  positionToast();
}

// The toast's top-right corner on the first window's top-right corner.
void PrintToastViewController::positionToast()
{
  const auto windows = NSApp->windows();
  if (!currentPopup_ || windows.empty())
    return;
  const NSRect w = windows.front()->frame();
  const NSRect v = view()->frame();
  currentPopup_->showAt({w.minX() + w.width() - v.width(), w.minY() + w.height() - v.height()});
}

void PrintToastViewController::callOutToPrintService(const std::string& fromPage, const std::string& toPage)
{
  logDebug("PrintToastViewController:callOutToPrintService()");
  const auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel)
    return;
  const std::string text =
      bookViewModel->getTitle() + " " + bookId(bookViewModel) + " asking for pages " + fromPage + " to " + toPage;
  logDebug(text);
  writeOut(text);
  (void)spawn(&requestPrintData, bookViewModel, self(), fromPage, toPage);
}

void PrintToastViewController::startPageDownload(const std::vector<std::string>& urls)
{
  logDebug("PrintToastViewController::startPageDownload");
  if (urls.empty()) {
    printFailed(NSLocalizedString("The Print Service returned zero pages"), "url count is zero");
    return;
  }
  const auto bookViewModel = bookViewModel_.lock();
  writeOut((bookViewModel ? bookViewModel->getTitle() : std::string()) + " " + bookId(bookViewModel) +
           " URLS from print service: " + quotedList(urls));
  pngUrls_ = urls;
  images_.clear();
  downloadPage(0);
}

// Only web addresses and the framework's own print cache are fetched: anything else,
// and an address that does not parse, ends the job instead of leaving it spinning.
void PrintToastViewController::downloadPage(std::size_t index)
{
  const auto url = URL::parse(pngUrls_[index]);
  if (!url) {
    printFailed(NSLocalizedString("Image download failed"), "can't parse URL " + pngUrls_[index]);
    return;
  }
  if (const auto refusal = URLSession::refusal(*url)) {
    printFailed(NSLocalizedString("Image download failed"), "Error " + refusal->localizedDescription());
    return;
  }
  downloadImage(*url);
}

void PrintToastViewController::downloadImage(const URL& url)
{
  logDebug("PrintToastViewController::downloadImage");
  auto toast = self();
  URLSession::shared()
      .dataTask(url,
                [toast](const std::optional<Data>& data, const std::optional<URLResponse>&,
                        const std::optional<NSError>& error) {
                  DispatchQueue::main().async([toast, data, error] {
                    if (error) {
                      toast->printFailed(NSLocalizedString("Image download failed"),
                                         "Error " + error->localizedDescription());
                    } else if (data) {
                      if (const auto image = NSImage::initWithData(*data))
                        toast->imageDownloaded(image);
                      else
                        toast->printFailed(NSLocalizedString("Downloaded image is corrupt"),
                                           "can't create image from data");
                    } else {
                      toast->printFailed(NSLocalizedString("Image download failed"), "data is nil");
                    }
                  });
                })
      ->resume();
}

void PrintToastViewController::imageDownloaded(const std::shared_ptr<NSImage>& image)
{
  images_.push_back(image);
  if (images_.size() < pngUrls_.size())
    downloadPage(images_.size());
  else
    startPrinting();
}

void PrintToastViewController::startPrinting()
{
  logDebug("PrintToastViewController::startPrinting");
  // Off the coordinator's list from here on: the job keeps itself until the panel returns.
  const auto keepAlive = self();
  dismissToast();
  printView_->configure(images_, disclaimer_);
  printView_->print(keepAlive);
}

void PrintToastViewController::printFailed(const std::string& message, const std::string& debugReason)
{
  logDebug(message + " - " + debugReason);
  if (printCoordinator_.lock())
    PrintCoordinator::showPrintError(message);
  dismissToast();
}

void PrintToastViewController::dismissToast()
{
  const auto keepAlive = self();
  if (const auto coordinator = printCoordinator_.lock())
    coordinator->removePrintToast(printToastVC_.lock());
  if (progressView()) {
    progressIndicatorVC().setVisible(false);
    progressIndicatorVC().stopAnimating();
  }
  if (currentPopup_)
    currentPopup_->close();
}
