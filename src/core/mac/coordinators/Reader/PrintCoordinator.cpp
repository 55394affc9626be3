#include "core/mac/coordinators/Reader/PrintCoordinator.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintToastViewController.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/PublishRelay.h"

#include <algorithm>

namespace {

using Collection = std::shared_ptr<JQPageLabelCollection>;

// Loads the book's page-label collection and hands it to the relay; a failed load, or
// none, hands nothing. The task keeps the book view model until the load returns.
Task<> loadPageLabels(std::shared_ptr<BookViewModel> bookViewModel, PublishRelay<Collection> relay)
{
  Collection collection;
  try {
    collection = co_await bookViewModel->book()->getPageLabels();
  } catch (const std::exception&) {
    co_return;
  }
  if (collection)
    relay.accept(collection);
}

} // namespace

PrintCoordinator::PrintCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                                   const std::shared_ptr<ViewerBookViewController>& lexivaneBookVC,
                                   PageLabels pageLabels)
    : bookViewModel_(bookViewModel), lexivaneBookVC_(lexivaneBookVC), pageLabels_(std::move(pageLabels))
{
}

PrintCoordinator::~PrintCoordinator() = default;

void PrintCoordinator::start()
{
  setUpPrintAvailability();
  bindLocationUpdates();
}

void PrintCoordinator::setPageLabels(PageLabels pageLabels)
{
  assertMainThread("PrintCoordinator.setPageLabels");
  pageLabels_ = std::move(pageLabels);
}

NSStoryboard& PrintCoordinator::printStoryboard()
{
  if (!printStoryboard_)
    printStoryboard_ = make<NSStoryboard>("Print");
  return *printStoryboard_;
}

const std::shared_ptr<PercentBasedPrintViewController>& PrintCoordinator::percentPrintPageVC()
{
  if (!percentPrintPageVC_) {
    percentPrintPageVC_ = instantiateControllerOrFail<PercentBasedPrintViewController>(printStoryboard());
    percentPrintPageVC_->loadViewIfNeeded();
  }
  return percentPrintPageVC_;
}

void PrintCoordinator::setUpPrintAvailability()
{
  assertMainThread("PrintCoordinator.setUpPrintAvailability");
  pageLabelsDisposeBag_ = DisposeBag();
  const auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel)
    return;
  canPrint_ = false;
  printTooltip_ = NSLocalizedString("PrintNotAllowedTitle");
  if (bookViewModel->book()->isSideLoaded() || !bookViewModel->hasPageLabels())
    return;
  PublishRelay<Collection> relay;
  pageLabelsDisposeBag_.insert(relay.subscribe(
      weak_from_this(),
      [](PrintCoordinator& self, const Collection& collection) { self.applyPageLabelCollection(collection); }));
  (void)spawn(&loadPageLabels, bookViewModel, relay);
}

void PrintCoordinator::applyPageLabelCollection(const std::shared_ptr<JQPageLabelCollection>& collection)
{
  canPrint_ = collection->count() != 0;
  printTooltip_ = NSLocalizedString(canPrint_ ? "Printing Available" : "PrintNotAllowedTitle");
}

void PrintCoordinator::bindLocationUpdates()
{
  const auto viewer = lexivaneBookVC_.lock();
  const auto delegate =
      viewer ? std::dynamic_pointer_cast<BookReaderDelegate>(viewer->bookReaderDelegate()) : nullptr;
  if (!delegate)
    return;
  for (const auto& places : {delegate->didScroll(), delegate->didNavigate()})
    disposeBag_.insert(places.subscribe(weak_from_this(), [](PrintCoordinator& self, const JQBookLocation& location) {
      self.storeLastLocation(location);
    }));
}

void PrintCoordinator::showPrintPage()
{
  assertMainThread("PrintCoordinator.showPrintPage");
  const auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel)
    return;
  logDebug("PrintCoordinator::showPrintPage()");
  const auto viewer = lexivaneBookVC_.lock();
  if (!viewer)
    return;
  viewer->clearTextSelection();
  if (!bookViewModel->book()->containsPageLabels()) {
    DispatchQueue::main().async(
        [] { presentError(NSLocalizedString("PrintNotAllowedTitle"), NSLocalizedString("PrintNotAllowedMessage")); });
    return;
  }
  if (!NetworkMonitor::shared().isOnline()) {
    DispatchQueue::main().async([] {
      presentError(NSLocalizedString("print_title"),
                   NSLocalizedString("You need to be online to use the Print service. Please connect to a network "
                                     "and try again"));
    });
    return;
  }
  if (currentPopup_)
    currentPopup_->close();
  const auto& page = percentPrintPageVC();
  // Every showing starts from the storyboard's view, with its controls bound afresh.
  page->reloadView();
  currentPopup_ = std::make_shared<PopupWindows>(PopupWindowStyle::nonModal, page, NSLocalizedString("print_title"),
                                                 nullptr, nullptr, NSImage::imageNamed("icon_print"),
                                                 paletteThemeColor6B(), paletteUnselectedButton());
  std::vector<std::string> labels;
  labels.reserve(pageLabels_.size());
  for (const auto& label : pageLabels_)
    labels.push_back(label.first);
  page->populate(lastLocation_, bookViewModel, shared_from_this(), viewer, std::move(labels));
  currentPopup_->show();
}

std::string PrintCoordinator::disclaimer() const
{
  const auto& users = userService_();
  const std::string fullName = users.getFirstName() + " " + users.getLastName();
  return String::format(NSLocalizedString("PrintDisclaimer"), fullName, users.getEmail());
}

void PrintCoordinator::printPages(const std::string& fromPage, const std::string& toPage)
{
  assertMainThread("PrintCoordinator.printPages");
  const auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel)
    return;
  logDebug("PrintCoordinator:printPages()");
  if (currentPopup_)
    currentPopup_->close();
  const std::string text = disclaimer();
  auto toast = instantiateControllerOrFail<PrintToastViewController>(printStoryboard());
  toast->loadViewIfNeeded();
  printToastVCs_.push_back(toast);
  toast->startPrintJob(fromPage, toPage, bookViewModel, text, shared_from_this(), toast);
}

void PrintCoordinator::showPrintError(const std::string& message)
{
  DispatchQueue::main().async([message] { presentError(NSLocalizedString("Printing failed"), message); });
}

void PrintCoordinator::removePrintToast(const std::shared_ptr<PrintToastViewController>& toast)
{
  if (!toast)
    return;
  const auto found = std::find(printToastVCs_.begin(), printToastVCs_.end(), toast);
  if (found != printToastVCs_.end())
    printToastVCs_.erase(found);
}
