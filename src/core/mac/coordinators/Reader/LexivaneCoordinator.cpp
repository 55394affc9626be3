#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/ContextMenuCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/util/BookState.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"
#include "core/shared/viewmodels/WorkbookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/viewer/BookOpenError.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/logging/LogDebug.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/operators/CompactMap.h"

namespace {

std::string openErrorTitle(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  return String::format(NSLocalizedString("The book “%@” could not be opened."),
                        bookViewModel ? bookViewModel->title() : std::string());
}

// Book content is outside input (a side-loaded book is any file): only web pages and
// mail addresses leave the reader, never a file or another program's scheme.
void openOutside(const URL& url)
{
  const auto scheme = String::lowercased(url.scheme());
  if (scheme != "http" && scheme != "https" && scheme != "mailto") {
    os_log(Log::warning(), "Refused to open a %{public}@ link from a book", scheme);
    return;
  }
  URLOpener::shared().open(url);
}

Task<> downloadAgain(std::shared_ptr<BookViewModel> bookViewModel)
{
  auto download = bookViewModel->downloadAsset();
  co_await download;
}

} // namespace

LexivaneCoordinator::OpenErrorReply LexivaneCoordinator::openErrorReply(std::exception_ptr error)
{
  const OpenErrorReply unknown{NSLocalizedString("Something went wrong. Please try again later.")};
  if (!error)
    return unknown;
  try {
    std::rethrow_exception(error);
  } catch (const BookOpenError& openError) {
    switch (openError.kind()) {
    case BookOpenError::Kind::notOnDevice:
    case BookOpenError::Kind::notOnDeviceAlternate:
      return {NSLocalizedString("The book was not on the device.")};
    case BookOpenError::Kind::formatNoLongerSupported:
      return {NSLocalizedString("This format is no longer supported. Would you like me to delete the downloaded "
                                "version of the book and download it again for you?"),
              true};
    case BookOpenError::Kind::appUpdateRequired:
      return {NSLocalizedString("You need to update this app in order to view this.")};
    case BookOpenError::Kind::appVersionUpdateRequired:
      return {NSLocalizedString("You need to update this app in order to view this version.")};
    case BookOpenError::Kind::contentCorrupted:
      return {NSLocalizedString("This content is corrupted. Would you like me to delete the downloaded version of "
                                "the book and download it again for you?"),
              true};
    case BookOpenError::Kind::other:
      return {String::format(NSLocalizedString("Something went wrong. Please try again later. (%@)"), openError.text())};
    }
  } catch (...) {
  }
  return unknown;
}

std::shared_ptr<LexivaneCoordinator> LexivaneCoordinator::create(
    const std::shared_ptr<BookViewModel>& bookViewModel, const std::shared_ptr<UserViewModel>& userViewModel,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
    const std::shared_ptr<WindowController>& windowController, const std::shared_ptr<StorageEntity>&,
    const std::shared_ptr<ReaderCoordinator>& readerCoordinator, const std::shared_ptr<BookState>& bookState)
{
  assertMainThread("LexivaneCoordinator.init");
  std::shared_ptr<LexivaneCoordinator> coordinator(new LexivaneCoordinator(
      bookViewModel, userViewModel, libraryCoordinator, windowController, readerCoordinator, bookState));
  (void)spawn([](std::shared_ptr<LexivaneCoordinator> self) { return self->createLexivaneBookVC(); }, coordinator);
  return coordinator;
}

LexivaneCoordinator::LexivaneCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                                         const std::shared_ptr<UserViewModel>& userViewModel,
                                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                         const std::shared_ptr<WindowController>& windowController,
                                         const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                         const std::shared_ptr<BookState>& bookState)
    : bookViewModel_(bookViewModel), userViewModel_(userViewModel),
      libraryViewModel_(userViewModel ? userViewModel->libraryViewModel_V2() : nullptr),
      libraryCoordinator_(libraryCoordinator), windowController_(windowController),
      readerCoordinator_(readerCoordinator), bookState_(bookState), updateCheckTimer_(std::make_shared<Timer>())
{
}

LexivaneCoordinator::~LexivaneCoordinator()
{
  logDebugAt("Deinit of LexivaneCoordinator for " + debugInfo_, __FILE__, "deinit", __LINE__);
}

Task<> LexivaneCoordinator::createLexivaneBookVC()
{
  assertMainThread("LexivaneCoordinator.createLexivaneBookVC");
  auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel) {
    if (auto reader = readerCoordinator_.lock())
      reader->initFailure();
    co_return;
  }
  logDebug("Attempting to open " + bookViewModel->contentKindDescription() + " Book " + bookViewModel->book()->id() +
                 " '" + bookViewModel->title() + "'");
  std::exception_ptr failure;
  try {
    auto opening = ViewerBookViewController::init(bookViewModel->book());
    lexivaneBookVC = co_await opening;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure || !lexivaneBookVC) {
    failOpen(failure);
    co_return;
  }
  setUpReaderViewModel();
  if (bookViewModel->book()->contentKind() == JQContentKindEnum::epub)
    lexivaneBookVC->setOverscrollPercentage(epubOverscrollPercentage);
  if (auto reader = readerCoordinator_.lock())
    reader->initSuccess();
}

void LexivaneCoordinator::failOpen(std::exception_ptr error)
{
  const auto reply = openErrorReply(error);
  if (reply.offersDownloadAgain)
    askToDownloadAgain(reply.message);
  else
    showOpenError(reply.message);
  if (auto reader = readerCoordinator_.lock())
    reader->initFailure();
}

void LexivaneCoordinator::showOpenError(const std::string& message)
{
  const auto title = openErrorTitle(bookViewModel_.lock());
  DispatchQueue::main().async([title, message] { presentError(title, message); });
}

void LexivaneCoordinator::askToDownloadAgain(const std::string& question)
{
  auto bookViewModel = bookViewModel_.lock();
  const auto title = openErrorTitle(bookViewModel);
  DispatchQueue::main().async([self = shared_from_this(), bookViewModel, title, question] {
    const bool downloadAgainChosen =
        askQuestion(title, question, NSLocalizedString("Download again"),
                    NSLocalizedString("Yes, remove and re-download this book."), NSLocalizedString("Cancel"),
                    NSLocalizedString("No, I'll handle it."), nullptr);
    if (!downloadAgainChosen || !bookViewModel)
      return;
    if (auto windows = self->windowController_.lock())
      windows->close(bookViewModel);
    bookViewModel->removeDownload();
    (void)spawn(downloadAgain, bookViewModel);
  });
}

void LexivaneCoordinator::setUpReaderViewModel()
{
  auto bookViewModel = bookViewModel_.lock();
  auto userViewModel = userViewModel_.lock();
  if (!bookViewModel || !userViewModel || !lexivaneBookVC)
    return;
  readerViewModel = ReaderViewModel::make(bookViewModel, lexivaneBookVC, userViewModel->highlighterListViewModel());
  bookReaderDelegate = std::make_shared<BookReaderDelegate>(readerViewModel, lexivaneBookVC);
  lexivaneBookVC->setBookReaderDelegate(bookReaderDelegate);
}

void LexivaneCoordinator::start()
{
  assertMainThread("LexivaneCoordinator.start");
  if (!lexivaneBookVC)
    return;
  if (readerViewModel && readerViewModel->storedContinuousScrolling() && lexivaneBookVC->canSetContinuousScroll())
    lexivaneBookVC->setContinuousScroll(true);
  lexivaneBookVC->setContentPointOfInterestRenderingStyle(0);
  bindErrorMessages();
  bindReaderDelegateEvents();
  if (auto bookViewModel = bookViewModel_.lock()) {
    debugInfo_ = bookViewModel->logDescription();
    logDebug("End of Init of LexivaneCoordinator for " + debugInfo_);
  }
}

void LexivaneCoordinator::bindReaderDelegateEvents()
{
  if (!bookReaderDelegate)
    return;
  const std::weak_ptr<LexivaneCoordinator> weakSelf = shared_from_this();
  bookReaderDelegate->highlightSelected()
      .subscribe(weakSelf,
                 [](LexivaneCoordinator& self, const BookReaderDelegate::HighlightSelection& selection) {
                   self.highlightSelected(std::get<0>(selection), std::get<1>(selection));
                 })
      .disposed(bag_);
  bookReaderDelegate->selectionChanged()
      .subscribe(weakSelf,
                 [](LexivaneCoordinator& self, const BookReaderDelegate::SelectionChange& change) {
                   self.selectionChanged(std::get<0>(change), std::get<1>(change), std::get<2>(change),
                                         std::get<3>(change));
                 })
      .disposed(bag_);
  bookReaderDelegate->openURL()
      .subscribe(weakSelf, [](LexivaneCoordinator& self, const URL& url) { self.openURL(url); })
      .disposed(bag_);
  bookReaderDelegate->didNavigate()
      .subscribe(weakSelf,
                 [](LexivaneCoordinator& self, const JQBookLocation&) {
                   if (self.contextMenuCoordinator)
                     self.contextMenuCoordinator->cancelPendingMenu();
                 })
      .disposed(bag_);
}

std::shared_ptr<HighlightItem> LexivaneCoordinator::findHighlightItem(const JQHighlightToken& token) const
{
  if (!readerViewModel)
    return nullptr;
  const auto& workbook = readerViewModel->workbookViewModel();
  const auto annotations = workbook ? workbook->workbookAnnotationsViewModel_v2 : nullptr;
  return annotations ? annotations->findHighlightItem(token) : nullptr;
}

void LexivaneCoordinator::highlightSelected(const JQHighlightToken& token,
                                            const std::shared_ptr<JQPopupMenuLocation>& location)
{
  if (!location || !readerViewModel)
    return;
  if (auto item = findHighlightItem(token)) {
    if (contextMenuCoordinator)
      contextMenuCoordinator->requestContextMenu(location, item, std::nullopt, false);
    return;
  }
  // A highlight just made may reach the annotations a moment after the click.
  const std::weak_ptr<LexivaneCoordinator> weakSelf = shared_from_this();
  DispatchQueue::main().asyncAfter(highlightRetryDelay, [weakSelf, token, location] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    auto item = self->findHighlightItem(token);
    if (item && self->contextMenuCoordinator)
      self->contextMenuCoordinator->requestContextMenu(location, item, std::nullopt, false);
  });
}

void LexivaneCoordinator::selectionChanged(bool hasSelectedText, bool canBeHighlighted,
                                           const std::shared_ptr<JQPopupMenuLocation>& location,
                                           const std::optional<JQBookTextRange>& range)
{
  if (hasSelectedText && canBeHighlighted) {
    auto bookViewModel = bookViewModel_.lock();
    if (location && bookViewModel && contextMenuCoordinator) {
      const bool isEpub = bookViewModel->book()->contentKind() == JQContentKindEnum::epub;
      contextMenuCoordinator->requestContextMenu(location, nullptr, range, !isEpub);
    }
    return;
  }
  if (contextMenuCoordinator)
    contextMenuCoordinator->dismissContextMenu();
}

void LexivaneCoordinator::openURL(const URL& url)
{
  const std::weak_ptr<LexivaneCoordinator> weakSelf = shared_from_this();
  (void)spawn(
      [](std::weak_ptr<LexivaneCoordinator> weak, URL followed) -> Task<> {
        auto self = weak.lock();
        if (!self || !self->userViewModel_.lock())
          co_return;
        DEPENDENCY(SessionClient, session);
        const auto link = session().createLink(followed.absoluteString());
        if (link && !link->isSystemLink()) {
          if (auto library = self->libraryViewModel_.lock())
            library->links.onNext(link);
          co_return;
        }
        openOutside(followed);
      },
      weakSelf, url);
}

void LexivaneCoordinator::bindErrorMessages()
{
  if (!readerViewModel)
    return;
  const std::weak_ptr<BookViewModel> weakBook = bookViewModel_;
  readerViewModel->_errorMessages.asDriver()
      .compactMap([](const std::optional<std::string>& message) { return message; })
      .drive([weakBook](const std::string& message) {
        showNotification(MyNotificationCategories::bookTextMsg, NSLocalizedString("Error"), message, weakBook.lock());
      })
      .disposed(bag_);
}

void LexivaneCoordinator::checkForUpdateIfNeeded() { checkForUpdate(true); }

void LexivaneCoordinator::checkForUpdate(bool ifNeeded)
{
  auto libraryCoordinator = libraryCoordinator_.lock();
  auto bookViewModel = bookViewModel_.lock();
  if (!libraryCoordinator || !bookViewModel)
    return;
  updateCheckTimer_->invalidate();
  const auto bookState = bookState_.lock();
  const double lastCheck = bookState ? bookState->lastCheckForUpdatedBook() : 0;
  if (!ifNeeded || Date::now().timeIntervalSince1970() - lastCheck >= updateCheckInterval)
    libraryCoordinator->checkForBookUpdate(bookViewModel, !ifNeeded);
  scheduleUpdateCheckTimer();
}

void LexivaneCoordinator::scheduleUpdateCheckTimer()
{
  if (updateCheckTimer_->isValid())
    updateCheckTimer_->invalidate();
  // The scheduled timer keeps the coordinator until it fires or stop() invalidates it.
  updateCheckTimer_ = Timer::scheduledTimer(updateCheckInterval, false,
                                            [self = shared_from_this()](Timer&) { self->checkForUpdateIfNeeded(); });
}

void LexivaneCoordinator::createContextMenuCoordinator(
    const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
    const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
    const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
    const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
    const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator, bool flashcardsEnabled)
{
  contextMenuCoordinator = std::make_shared<ContextMenuCoordinator>(
      lexivaneBookVC, highlightersCoordinator, highlighterListViewModel, bookPanelsCoordinator, flashcardsCoordinator,
      bookViewModel_.lock(), preferencesCoordinator, flashcardsEnabled);
  contextMenuCoordinator->start();
}

void LexivaneCoordinator::stop()
{
  assertMainThread("LexivaneCoordinator.stop");
  bookReaderDelegate.reset();
  if (updateCheckTimer_->isValid())
    updateCheckTimer_->invalidate();
  bag_ = DisposeBag();
  if (contextMenuCoordinator)
    contextMenuCoordinator->resetHighlighterSubscriptions();
  lexivaneBookVC.reset();
}

void LexivaneCoordinator::dismissContextMenu()
{
  if (contextMenuCoordinator)
    contextMenuCoordinator->dismissContextMenu();
}

void LexivaneCoordinator::stopReadAloud()
{
  if (readerViewModel)
    readerViewModel->stopReadAloud();
}
