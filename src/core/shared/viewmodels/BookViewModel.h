#pragma once

#include "core/shared/viewmodels/BookCoverItem.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "core/shared/viewmodels/ErrorMessage.h"
#include "core/shared/viewmodels/ResourceKind.h"
#include "core/shared/viewmodels/RowIdentity.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class Calendar;
class FigureListViewModel;
class IntegratedBookSearchViewModel;
class JQBookLocation;
class StorageEntity;
class TableOfContentsViewModel;
class TableOfContentsViewModel2;
struct AnalyticsClient;
struct DateClient;
struct LibraryServiceClient;
struct LocationsClient;
struct NetworkMonitorClient;
struct NotificationCenterClient;
struct SessionClient;
struct TovarinUserStorageEntityClient;
struct UserDefaultsClient;

// One book of the account as the library and the reader see it, one object shared by
// both: its texts, cover, download state and actions. The actions' outcomes reach the
// owner through the callback fields and everybody else through notifications. Two
// models of one book are equal. Main thread, except the cover's framework call.
class BookViewModel : public RxViewModel, public ObservableObject, public RowIdentity {
public:
  using Callback = std::function<void(const std::shared_ptr<BookViewModel>&)>;

  static constexpr const char* bookDownloadWasRequestedNotification = "BookDownloadWasRequestedNotification";
  static constexpr const char* bookDownloadCanceledNotification = "BookDownloadCanceledNotification";
  static constexpr const char* bookRemovedFromDeviceNotification = "BookRemovedFromDeviceNotification";
  static constexpr const char* addBookToFavoritesNotification = "AddBookToFavoritesNotification";
  static constexpr const char* removeBookFromFavoritesNotification = "RemoveBookFromFavoritesNotification";
  static constexpr const char* allowCellularDownloadKey = "JQAllowCellularDownload";
  static constexpr const char* bookOpenCountKey = "BookOpenCountKey";

  explicit BookViewModel(std::shared_ptr<Book> book);
  ~BookViewModel() override;

  const std::string& bookid() const { return bookid_; }
  const std::shared_ptr<Book>& book() const { return book_; }

  // Texts; without metadata the texts are empty and the optional ones none.
  std::string title() const { return getTitle(); }
  std::optional<std::string> editionText() const;
  std::string titleNoEdition() const;
  std::string author() const { return getAuthor(); }
  std::optional<std::string> publisher() const { return getPublisher(); }
  std::optional<std::string> publicationDate() const { return getPublicationDate(); }
  std::optional<std::string> formatName() const;
  std::vector<ResourceKind> resourceKinds() const;
  // The content kind for log lines: "PDF", "EPUB", "Sideloaded EPUB", "Other",
  // "Deprecated", "Undetermined".
  std::string contentKindDescription() const;
  // The book in one log line: "EPUB 978-1 'Title'".
  std::string logDescription() const;
  std::string getTitle() const;
  std::string getAuthor() const;
  std::optional<std::string> getPublisher() const;
  std::optional<std::string> getPublicationDate() const;

  bool isSideLoaded() const;
  std::string urlString() const { return getUrlString(); }
  std::string getUrlString() const;
  std::string url(const std::optional<JQBookLocation>& location) const;
  bool containsFigures() const;
  std::string getBookId() const { return bookid_; }
  std::string bookIdentifier() const { return bookid_; }

  Published<std::optional<std::string>>& onlineURL() { return onlineURL_; }
  // None until first loaded; then kept.
  Published<std::optional<BookCoverItem>>& coverItem() { return coverItem_; }
  // None until the model is first shown; subscribers see every assignment.
  Published<std::optional<DownloadState>>& downloadState() { return downloadState_; }
  const Published<std::optional<DownloadState>>& downloadState() const { return downloadState_; }
  Published<bool>& isFavorite() { return isFavorite_; }
  // Nothing in this class emits on it.
  const PublishRelay<void>& openRequests();
  const BehaviorRelay<std::string>& bookAccessibilityLabel() const { return bookAccessibilityLabel_; }
  const BehaviorRelay<std::string>& bookAccessibilityHint() const { return bookAccessibilityHint_; }

  bool isBookOnDevice() const;
  bool isDownloading() const;
  bool isOnExpensiveNetwork() const;

  // Opens the book when it is on the device, cancels a running download, or starts one.
  void openOrDownload();
  // Downloads the book, also one already on the device; joins a download that runs.
  // The model may go meanwhile: the call then ends without effect.
  Task<> downloadAsset();
  // Completes, without an element, when downloadAsset ends. Disposing stops only the
  // wait, never the download.
  Observable<void> downloadObservable();
  void handleDownloadError(std::exception_ptr error);
  // Does not stop a running download.
  void removeDownload();

  // The library view model makes the change; these only announce the wish.
  void addToFavorites();
  void removeFromFavorites();
  Task<bool> fetchIsFavorite();
  Task<> refreshFavoriteState();
  void refreshFavoriteStateInBackground();

  // The cover, loaded once and then kept; callers during a load share it. A failed load
  // is tried again by the next call, a book without a cover is never asked again.
  Task<std::optional<BookCoverItem>> loadCoverItem();
  // Read once.
  bool hasPageLabels();
  // The book's child of the account's storage; none while nobody is signed in.
  std::shared_ptr<StorageEntity> bookStorageEntity() const;
  std::int64_t bookOpenCount() const;
  void setBookOpenCount(std::int64_t count);

  // Made on first use, then the same object.
  const std::shared_ptr<TableOfContentsViewModel>& tableOfContentsViewModel();
  const std::shared_ptr<TableOfContentsViewModel2>& tableOfContentsViewModel2();
  const std::shared_ptr<FigureListViewModel>& figureListViewModel();
  const std::shared_ptr<IntegratedBookSearchViewModel>& integratedBookSearchViewModel();
  // None makes the next read build a new one.
  std::shared_ptr<IntegratedBookSearchViewModel> _integratedBookSearchViewModel;

  std::function<void(const ErrorMessage&)> onError;
  Callback onOpenBookRequest;
  Callback onShowBookInfo;
  Callback onShowBookDetails;
  std::function<void()> onForcedVersionCheckCameUpEmpty;
  Callback onNewVersionAvailable;
  Callback onProfileBookRequest;
  Callback onSuccessfulDownload;
  std::function<void()> onDownloadFailure;
  Callback onAskUserToDownloadWithCellularData;

  // Chooses the failure's title; cleared whenever a download ends.
  bool isUpdating = false;
  float lastDownloadProgress = 0;

  const AnalyticsClient& analytics() const;
  const TovarinUserStorageEntityClient& userStorageEntity() const;
  const NetworkMonitorClient& networkMonitor() const;
  const UserDefaultsClient& userDefaults() const;
  const NotificationCenterClient& notificationCenter() const;
  const LibraryServiceClient& libraryService() const;
  const LocationsClient& locations() const;
  const SessionClient& session() const;
  const Calendar& calendar() const;
  const DateClient& date() const;

  bool operator==(const BookViewModel& other) const { return bookid_ == other.bookid_; }
  bool isEqual(const NSObject* other) const override;
  std::size_t hash() const override;
  std::optional<bool> matches(const RowIdentity& item) const override;

private:
  std::shared_ptr<BookViewModel> self();
  void activateOnce();
  static Task<> downloadAssetOf(std::weak_ptr<BookViewModel> weak);
  static Task<> downloadTaskBody(std::shared_ptr<BookViewModel> self);
  void applyProgressEvent(double fraction);
  void finishDownload();
  static Task<std::optional<BookCoverItem>> loadCoverItemOf(std::shared_ptr<BookViewModel> self);
  static Task<std::optional<BookCoverItem>> coverTaskBody(std::shared_ptr<BookViewModel> self);
  void post(const char* name);

  const std::string bookid_;
  const std::shared_ptr<Book> book_;
  Published<std::optional<std::string>> onlineURL_{this, std::nullopt};
  Published<std::optional<BookCoverItem>> coverItem_{this, std::nullopt};
  std::optional<TaskHandle<std::optional<BookCoverItem>>> bookCoverLoadTask_;
  std::optional<PublishRelay<void>> openRequests_;
  Published<std::optional<DownloadState>> downloadState_{this, std::nullopt};
  std::optional<TaskHandle<>> downloadTask_;
  Published<bool> isFavorite_{this, false};
  std::shared_ptr<TableOfContentsViewModel> tableOfContentsViewModel_;
  std::shared_ptr<TableOfContentsViewModel2> tableOfContentsViewModel2_;
  std::optional<bool> hasPageLabels_;
  std::shared_ptr<FigureListViewModel> figureListViewModel_;
  BehaviorRelay<std::string> bookAccessibilityLabel_{std::string()};
  BehaviorRelay<std::string> bookAccessibilityHint_{std::string()};
  bool activated_ = false;

  DEPENDENCY(AnalyticsClient, analytics_);
  DEPENDENCY(TovarinUserStorageEntityClient, userStorageEntity_);
  DEPENDENCY(NetworkMonitorClient, networkMonitor_);
  DEPENDENCY(UserDefaultsClient, userDefaults_);
  DEPENDENCY(NotificationCenterClient, notificationCenter_);
  DEPENDENCY(LibraryServiceClient, libraryService_);
  DEPENDENCY(LocationsClient, locations_);
  DEPENDENCY(SessionClient, session_);
  DEPENDENCY(Calendar, calendar_);
  DEPENDENCY(DateClient, date_);
};
