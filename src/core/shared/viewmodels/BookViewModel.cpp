#include "core/shared/viewmodels/BookViewModel.h"

#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/DateClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NetworkMonitorClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserDefaultsClient.h"
#include "core/shared/viewmodels/FigureListViewModel.h"
#include "core/shared/viewmodels/IntegratedBookSearchViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/dependencies/CalendarDependency.h"
#include "platform/dependencies/UnimplementedAction.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/library/JQCategoryKindEnum.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/reactive/Single.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Take.h"

#include <iostream>

namespace {

constexpr auto favoritesCollectionKind = static_cast<JQCategoryKindEnum>(2);

NSError platformErrorOf(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const LexivaneError& failure) {
    return NSError("LexivaneError", failure.code(), failure.localizedDescription());
  } catch (const std::exception& failure) {
    return NSError("Error", 0, failure.what());
  } catch (...) {
    return NSError("Error", 0, "Unknown error");
  }
}

} // namespace

BookViewModel::BookViewModel(std::shared_ptr<Book> book)
    : onError(unimplementedCallback<ErrorMessage>(DECLARATION("BookViewModel.onError"))),
      onOpenBookRequest(unimplementedCallback<std::shared_ptr<BookViewModel>>(
          DECLARATION("BookViewModel.onOpenBookRequest"))),
      onShowBookInfo(
          unimplementedCallback<std::shared_ptr<BookViewModel>>(DECLARATION("BookViewModel.onShowBookInfo"))),
      onShowBookDetails(
          unimplementedCallback<std::shared_ptr<BookViewModel>>(DECLARATION("BookViewModel.onShowBookDetails"))),
      onForcedVersionCheckCameUpEmpty(
          unimplementedAction(DECLARATION("BookViewModel.onForcedVersionCheckCameUpEmpty"))),
      onNewVersionAvailable(unimplementedCallback<std::shared_ptr<BookViewModel>>(
          DECLARATION("BookViewModel.onNewVersionAvailable"))),
      onProfileBookRequest(unimplementedCallback<std::shared_ptr<BookViewModel>>(
          DECLARATION("BookViewModel.onProfileBookRequest"))),
      onSuccessfulDownload(unimplementedCallback<std::shared_ptr<BookViewModel>>(
          DECLARATION("BookViewModel.onSuccessfulDownload"))),
      onDownloadFailure(unimplementedAction(DECLARATION("BookViewModel.onDownloadFailure"))),
      onAskUserToDownloadWithCellularData(unimplementedCallback<std::shared_ptr<BookViewModel>>(
          DECLARATION("BookViewModel.onAskUserToDownloadWithCellularData"))),
      bookid_(book->id()), book_(std::move(book))
{
  // The subscription lives in the model's own bag, so the raw pointer never outlives it.
  disposeBag().insert(didBecomeActive().take(1).subscribe([this] { activateOnce(); }));
}

BookViewModel::~BookViewModel() = default;

std::shared_ptr<BookViewModel> BookViewModel::self()
{
  return std::static_pointer_cast<BookViewModel>(shared_from_this());
}

void BookViewModel::activateOnce()
{
  if (activated_)
    return;
  activated_ = true;
  spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->loadCoverItem(); }, self());
  downloadState_ = book_->isDownloaded() ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
}

// Metadata texts

std::string BookViewModel::getTitle() const
{
  const auto metadata = book_->metadata();
  return metadata ? metadata->getTitle() : std::string();
}

std::string BookViewModel::getAuthor() const
{
  const auto metadata = book_->metadata();
  return metadata ? metadata->getAuthor() : std::string();
}

std::string BookViewModel::titleNoEdition() const
{
  const auto metadata = book_->metadata();
  return metadata ? metadata->getTitleNoEdition() : std::string();
}

std::optional<std::string> BookViewModel::getPublisher() const
{
  const auto metadata = book_->metadata();
  return metadata ? std::optional(metadata->getPublisher()) : std::nullopt;
}

std::optional<std::string> BookViewModel::getPublicationDate() const
{
  const auto metadata = book_->metadata();
  return metadata ? std::optional(metadata->getPublicationDate()) : std::nullopt;
}

std::optional<std::string> BookViewModel::editionText() const
{
  const auto metadata = book_->metadata();
  if (!metadata || metadata->getEditionNumber() == 0)
    return std::nullopt;
  NumberFormatter formatter;
  formatter.locale = Locale::current();
  formatter.numberStyle = NumberFormatter::Style::ordinal;
  const auto ordinal = formatter.string(metadata->getEditionNumber());
  if (!ordinal)
    return std::nullopt;
  return String::format(NSLocalizedString("%@ Edition"), *ordinal);
}

std::optional<std::string> BookViewModel::formatName() const
{
  switch (static_cast<int>(book_->contentKind())) {
  case 0:
    return "PDF";
  case 1:
    return "epub";
  default:
    return std::nullopt;
  }
}

std::vector<ResourceKind> BookViewModel::resourceKinds() const
{
  const auto metadata = book_->metadata();
  if (metadata && metadata->getKind() == "Online Resource")
    return {};
  return {ResourceKind::eBook};
}

std::string BookViewModel::logDescription() const
{
  return contentKindDescription() + " " + bookid_ + " '" + getTitle() + "'";
}

std::string BookViewModel::contentKindDescription() const
{
  switch (book_->contentKind()) {
  case JQContentKindEnum::pdf:
    return "PDF";
  case JQContentKindEnum::epub:
    return book_->isSideLoaded() ? "Sideloaded EPUB" : "EPUB";
  case JQContentKindEnum::other:
    return NSLocalizedString("Other");
  case JQContentKindEnum::deprecated:
    return NSLocalizedString("Deprecated");
  case JQContentKindEnum::undetermined:
    return "Undetermined";
  }
  return {};
}

bool BookViewModel::isSideLoaded() const { return book_->isSideLoaded(); }
std::string BookViewModel::getUrlString() const { return book_->urlString(); }
std::string BookViewModel::url(const std::optional<JQBookLocation>& location) const { return book_->url(location); }
bool BookViewModel::containsFigures() const { return book_->containsFigures(); }

const PublishRelay<void>& BookViewModel::openRequests()
{
  if (!openRequests_)
    openRequests_.emplace();
  return *openRequests_;
}

// Download state and actions

bool BookViewModel::isBookOnDevice() const
{
  const auto& state = downloadState_.value();
  return state && state->kind == DownloadState::Kind::bookOnDevice;
}

bool BookViewModel::isDownloading() const
{
  const auto& state = downloadState_.value();
  return state && state->kind == DownloadState::Kind::downloading;
}

bool BookViewModel::isOnExpensiveNetwork() const { return networkMonitor().isExpensive(); }

void BookViewModel::openOrDownload()
{
  assertMainThread("BookViewModel.openOrDownload");
  // A model that was never shown does not know yet whether its book is on the device.
  if (!downloadState_.value())
    activateOnce();
  if (isBookOnDevice()) {
    auto open = onOpenBookRequest;
    open(self());
    return;
  }
  if (downloadTask_) {
    downloadTask_->cancel();
    post(bookDownloadCanceledNotification);
    return;
  }
  spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->downloadAsset(); }, self());
}

Task<> BookViewModel::downloadAsset() { return downloadAssetOf(self()); }

Task<> BookViewModel::downloadAssetOf(std::weak_ptr<BookViewModel> weak)
{
  std::optional<TaskHandle<>> running;
  {
    const auto model = weak.lock();
    if (!model)
      co_return;
    if (model->downloadTask_) {
      running = model->downloadTask_;
    } else {
      if (model->isOnExpensiveNetwork()) {
        const auto allowed = model->userDefaults().getValue(allowCellularDownloadKey);
        const bool* decided = allowed ? allowed->getIf<bool>() : nullptr;
        // No download starts: the unchanged state tells the views that showed one coming.
        if (!decided || !*decided)
          model->downloadState_ = model->downloadState_.value();
        if (decided && !*decided) {
          auto onError = model->onError;
          onError({NSLocalizedString("Download failed.\nNo internet connection.\nPlease connect to a network and "
                                     "try again."),
                   NSLocalizedString("You have disabled book downloads via cellular data.  Feel free to re-enable "
                                     "using the Settings App.")});
          co_return;
        }
        if (!decided) {
          auto ask = model->onAskUserToDownloadWithCellularData;
          ask(model);
          co_return;
        }
      }
      // No suspension since the test above: one model never runs two downloads.
      running = spawn(&BookViewModel::downloadTaskBody, model);
      model->downloadTask_ = running;
    }
  }
  const auto waiting = running->value();
  co_await waiting;
}

Task<> BookViewModel::downloadTaskBody(std::shared_ptr<BookViewModel> self)
{
  self->post(bookDownloadWasRequestedNotification);
  self->downloadState_ = DownloadState::downloading(0);
  std::exception_ptr failure;
  try {
    std::weak_ptr<BookViewModel> weak = self;
    ProgressHandler progress = [weak](const ProgressEvent& event) {
      const auto model = weak.lock();
      const auto* update = std::get_if<ProgressUpdate>(&event);
      if (model && update)
        model->applyProgressEvent(update->fraction);
    };
    // A named task: g++ 12 destroys the temporaries of a co_await that throws twice.
    auto downloading = self->book_->download(std::move(progress));
    co_await std::move(downloading);
    if (self->book_->isDownloaded()) {
      auto succeeded = self->onSuccessfulDownload;
      succeeded(self);
    } else if (!Task<>::isCancelled()) {
      auto failed = self->onDownloadFailure;
      failed();
    }
  } catch (const CancellationError&) {
    // The person's own cancel: no failure to report.
  } catch (...) {
    failure = std::current_exception();
  }
  // A cancelled download may end by throwing; the user asked for it, so nothing failed.
  if (failure && !Task<>::isCancelled())
    self->handleDownloadError(failure);
  self->finishDownload();
}

void BookViewModel::applyProgressEvent(double fraction)
{
  downloadState_ = DownloadState::downloading(static_cast<float>(fraction));
}

void BookViewModel::finishDownload()
{
  isUpdating = false;
  downloadState_ = book_->isDownloaded() ? DownloadState::bookOnDevice() : DownloadState::bookInCloud();
  downloadTask_.reset();
}

void BookViewModel::handleDownloadError(std::exception_ptr error)
{
  const auto identifier = book_->id();
  std::int32_t code = 0;
  std::string message = NSLocalizedString("Unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const LexivaneError& failure) {
    // Every failure names its cause, a full disk as much as a refused download.
    code = failure.code();
    message = failure.kind() == LexivaneError::Kind::taskFailed ? failure.message() : failure.localizedDescription();
  } catch (...) {
  }
  analytics().log(AnalyticsEvent::book_download_error,
                  {{"zpid", identifier}, {"code", std::int64_t{code}}, {"description", message}});
  const auto title = isUpdating ? NSLocalizedString("book_update_error_message")
                                : String::format(NSLocalizedString("book_download_failed_msg"), getTitle());
  auto report = onError;
  report({title, message});
}

Observable<void> BookViewModel::downloadObservable()
{
  std::weak_ptr<BookViewModel> weak = self();
  return Single<void>::fromTask([weak]() -> Task<> { return downloadAssetOf(weak); }).filter([](Unit) {
    return false;
  });
}

void BookViewModel::removeDownload()
{
  if (book_->isDownloaded())
    analytics().log(AnalyticsEvent::book_delete, {{"zpid", book_->id()}});
  book_->deleteFromDevice();
  lastDownloadProgress = 0;
  downloadState_ = DownloadState::bookInCloud();
  post(bookRemovedFromDeviceNotification);
}

void BookViewModel::post(const char* name) { notificationCenter().post(name, book_); }

// Favourites

void BookViewModel::addToFavorites() { notificationCenter().post(addBookToFavoritesNotification, book_->id()); }

void BookViewModel::removeFromFavorites()
{
  notificationCenter().post(removeBookFromFavoritesNotification, book_->id());
}

Task<bool> BookViewModel::fetchIsFavorite()
{
  const auto& service = libraryService();
  const auto isBookInCategory = service.isBookInCategory;
  // Named tasks: g++ 12 destroys the temporaries of a co_await that throws twice.
  auto listing = service.getCollections(favoritesCollectionKind);
  const auto collections = co_await std::move(listing);
  if (collections.empty())
    co_return false;
  auto asking = isBookInCategory(bookid_, collections.front());
  co_return co_await std::move(asking);
}

Task<> BookViewModel::refreshFavoriteState()
{
  std::optional<bool> answer;
  try {
    auto fetching = fetchIsFavorite();
    answer = co_await std::move(fetching);
  } catch (const std::exception& error) {
    std::cout << error.what() << std::endl;
  }
  if (answer)
    isFavorite_ = *answer;
}

void BookViewModel::refreshFavoriteStateInBackground()
{
  spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->refreshFavoriteState(); }, self());
}

// Cover, page labels and counters

Task<std::optional<BookCoverItem>> BookViewModel::loadCoverItem() { return loadCoverItemOf(self()); }

Task<std::optional<BookCoverItem>> BookViewModel::loadCoverItemOf(std::shared_ptr<BookViewModel> self)
{
  if (self->coverItem_.value())
    co_return *self->coverItem_.value();
  // No suspension between the test and the store: concurrent callers share one load.
  if (!self->bookCoverLoadTask_)
    self->bookCoverLoadTask_ = spawn(&BookViewModel::coverTaskBody, self);
  const auto waiting = self->bookCoverLoadTask_->value();
  co_return co_await waiting;
}

Task<std::optional<BookCoverItem>> BookViewModel::coverTaskBody(std::shared_ptr<BookViewModel> self)
{
  std::shared_ptr<JQImage> image;
  std::exception_ptr failure;
  try {
    auto loading = self->book_->loadCover();
    image = co_await std::move(loading);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self->bookCoverLoadTask_.reset();
    self->analytics().logNonFatalException(platformErrorOf(failure));
    co_return std::nullopt;
  }
  // Without a cover the finished task stays, so the framework is not asked again.
  if (!image)
    co_return std::nullopt;
  BookCoverItem item{image->getPNGData(), image->getWidth() < image->getHeight()};
  self->coverItem_ = item;
  self->bookCoverLoadTask_.reset();
  co_return item;
}

bool BookViewModel::hasPageLabels()
{
  if (!hasPageLabels_)
    hasPageLabels_ = book_->containsPageLabels();
  return *hasPageLabels_;
}

std::shared_ptr<StorageEntity> BookViewModel::bookStorageEntity() const
{
  return userStorageEntity().getOrCreateChild(book_->id());
}

std::int64_t BookViewModel::bookOpenCount() const
{
  const auto entity = bookStorageEntity();
  return entity ? entity->getInt(bookOpenCountKey) : 0;
}

void BookViewModel::setBookOpenCount(std::int64_t count)
{
  if (const auto entity = bookStorageEntity())
    entity->setInt(count, bookOpenCountKey);
}

// Derived view models

const std::shared_ptr<TableOfContentsViewModel>& BookViewModel::tableOfContentsViewModel()
{
  if (!tableOfContentsViewModel_)
    tableOfContentsViewModel_ = TableOfContentsViewModel::make(book_);
  return tableOfContentsViewModel_;
}

const std::shared_ptr<TableOfContentsViewModel2>& BookViewModel::tableOfContentsViewModel2()
{
  if (!tableOfContentsViewModel2_)
    tableOfContentsViewModel2_ = TableOfContentsViewModel2::make(book_);
  return tableOfContentsViewModel2_;
}

const std::shared_ptr<FigureListViewModel>& BookViewModel::figureListViewModel()
{
  if (!figureListViewModel_)
    figureListViewModel_ = std::make_shared<FigureListViewModel>(book_);
  return figureListViewModel_;
}

const std::shared_ptr<IntegratedBookSearchViewModel>& BookViewModel::integratedBookSearchViewModel()
{
  if (!_integratedBookSearchViewModel)
    _integratedBookSearchViewModel = IntegratedBookSearchViewModel::make(
        book_, tableOfContentsViewModel()->flattenedItems(), book_->id());
  return _integratedBookSearchViewModel;
}

// Dependencies and identity

const AnalyticsClient& BookViewModel::analytics() const { return analytics_(); }
const TovarinUserStorageEntityClient& BookViewModel::userStorageEntity() const { return userStorageEntity_(); }
const NetworkMonitorClient& BookViewModel::networkMonitor() const { return networkMonitor_(); }
const UserDefaultsClient& BookViewModel::userDefaults() const { return userDefaults_(); }
const NotificationCenterClient& BookViewModel::notificationCenter() const { return notificationCenter_(); }
const LibraryServiceClient& BookViewModel::libraryService() const { return libraryService_(); }
const LocationsClient& BookViewModel::locations() const { return locations_(); }
const SessionClient& BookViewModel::session() const { return session_(); }
const Calendar& BookViewModel::calendar() const { return calendar_(); }
const DateClient& BookViewModel::date() const { return date_(); }

bool BookViewModel::isEqual(const NSObject* other) const
{
  const auto* book = dynamic_cast<const BookViewModel*>(other);
  return book && *this == *book;
}

std::size_t BookViewModel::hash() const { return std::hash<std::string>{}(bookid_); }

std::optional<bool> BookViewModel::matches(const RowIdentity& item) const
{
  const auto* book = dynamic_cast<const BookViewModel*>(&item);
  if (!book)
    return std::nullopt;
  return *this == *book;
}
