#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ShelfViewModel.h"
#include "core/shared/viewmodels/UserMenuViewModel.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/reactive/Single.h"
#include "platform/reactive/operators/CatchError.h"
#include "platform/reactive/operators/Just.h"
#include "platform/reactive/operators/Skip.h"

namespace {

// The outcome of a refresh as a stream: its progress fractions, then completion, also
// when it fails, after the failure's reason has gone to `failed`. Disposing cancels the
// refresh's task and drops what it reports.
class RefreshSink final : public SinkBase {
public:
  RefreshSink(std::shared_ptr<Observer<float>> downstream, std::function<void(const std::string&)> failed)
      : downstream_(std::move(downstream)), failed_(std::move(failed))
  {
  }

  void setTask(TaskHandle<> task) { task_.emplace(std::move(task)); }
  void progress(const ProgressEvent& event)
  {
    if (const auto* update = std::get_if<ProgressUpdate>(&event); update && !isDisposed())
      downstream_->onNext(static_cast<float>(update->fraction));
  }
  void fail(const std::string& reason)
  {
    if (!isDisposed())
      failed_(reason);
  }
  void finish()
  {
    if (isDisposed())
      return;
    dispose();
    downstream_->onCompleted();
  }

private:
  void cancelPending() override
  {
    if (task_)
      task_->cancel();
  }

  const std::shared_ptr<Observer<float>> downstream_;
  const std::function<void(const std::string&)> failed_;
  std::optional<TaskHandle<>> task_;
};

class RefreshProducer final : public Producer<float> {
public:
  using Refresh = std::function<Task<>(ProgressHandler)>;

  RefreshProducer(Refresh refresh, std::function<void(const std::string&)> failed)
      : refresh_(std::move(refresh)), failed_(std::move(failed))
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<float>>& observer) override
  {
    auto sink = std::make_shared<RefreshSink>(observer, failed_);
    sink->setTask(spawn(&RefreshProducer::run, sink, refresh_));
    return Disposable(sink);
  }

private:
  static Task<> run(std::shared_ptr<RefreshSink> sink, Refresh refresh)
  {
    try {
      auto refreshing = refresh([weak = std::weak_ptr<RefreshSink>(sink)](const ProgressEvent& event) {
        if (const auto sink = weak.lock())
          sink->progress(event);
      });
      co_await refreshing;
    } catch (const CancellationError&) {
      // Cancelled by disposal: nobody is waiting for the outcome.
    } catch (const LexivaneError& error) {
      sink->fail(error.message());
    } catch (const std::exception& error) {
      sink->fail(error.what());
    } catch (...) {
      sink->fail("Unknown error");
    }
    sink->finish();
  }

  const Refresh refresh_;
  const std::function<void(const std::string&)> failed_;
};

Task<LibraryServiceClient::Books> favoriteBooksOf(LibraryServiceClient service)
{
  auto asking = service.getCollections(JQCategoryKindEnum::favorites);
  const auto collections = co_await asking;
  if (collections.empty() || !collections.front())
    throw std::runtime_error("The library has no favourites collection");
  auto fetching = service.getBooks(collections.front(), JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::added);
  co_return co_await fetching;
}

} // namespace

LibraryViewModel_V2::LibraryViewModel_V2(const Observable<bool>& hasExplore, const Observable<Link>& links)
    : onLicenseUpdated(unimplementedCallback<>(DECLARATION("LibraryViewModel_V2.onLicenseUpdated"))),
      onOpenBook(unimplementedCallback<std::shared_ptr<BookViewModel>, Link>(
          DECLARATION("LibraryViewModel_V2.onOpenBook"))),
      onDidHandleLink(unimplementedCallback<>(DECLARATION("LibraryViewModel_V2.onDidHandleLink"))),
      updateAction([this, alive = std::weak_ptr<int>(alive_)] {
        return alive.expired() ? Observable<float>::empty() : refreshLibrary();
      }),
      searchActionWithQuery([this, alive = std::weak_ptr<int>(alive_)](const std::string& query) {
        return alive.expired() ? Observable<QueryResults>::empty() : titleAndAuthorSearch(query);
      }),
      searchAndExecuteAction([this, alive = std::weak_ptr<int>(alive_)](const std::string& query) {
        return alive.expired() ? Observable<BookList>::empty() : titleOrAuthorSearch(query);
      }),
      contentSearchAction([this, alive = std::weak_ptr<int>(alive_)](const std::string& query) {
        return alive.expired() ? Observable<ContentResults>::empty() : contentSearch(query);
      })
{
  assertMainThread("LibraryViewModel_V2");
  bindOwnerStreams(hasExplore, links);
  bindFavoriteNotifications();
  bindBookList();
  bindFavoritesList();
  bindOutputs();
}

LibraryViewModel_V2::~LibraryViewModel_V2()
{
  // Everything subscribed here ends before the members it writes go.
  alive_.reset();
  bookLinkBag.reset();
  cancellables.clear();
  setDisposeBag(DisposeBag());
}

std::weak_ptr<LibraryViewModel_V2> LibraryViewModel_V2::weakSelf() { return strongSelf(); }

std::shared_ptr<LibraryViewModel_V2> LibraryViewModel_V2::strongSelf()
{
  return std::static_pointer_cast<LibraryViewModel_V2>(shared_from_this());
}

void LibraryViewModel_V2::bindOwnerStreams(const Observable<bool>& hasExplore, const Observable<Link>& links)
{
  cancellables.push_back(hasExplore.sink([this](bool value) { this->hasExplore = value; }));
  cancellables.push_back(links.sink([this](const Link& link) {
    if (!link)
      return;
    this->links.onNext(link);
    onDidHandleLink();
  }));
  selectedTab.publisher()
      .skip(1)
      .subscribe([this](Tab tab) {
        if (tab == Tab::myLibrary)
          myLibraryShelfViewModel();
        else if (tab == Tab::favorites)
          favoritesShelfViewModel();
      })
      .disposed(disposeBag());
}

void LibraryViewModel_V2::unbind()
{
  assertMainThread("LibraryViewModel_V2.unbind");
  bookLinkBag.reset();
  cancellables.clear();
}

const std::shared_ptr<ShelfViewModel>& LibraryViewModel_V2::myLibraryShelfViewModel()
{
  assertMainThread("LibraryViewModel_V2.myLibraryShelfViewModel");
  if (!myLibraryShelfViewModel_)
    myLibraryShelfViewModel_ = makeShelf(false);
  return myLibraryShelfViewModel_;
}

const std::shared_ptr<ShelfViewModel>& LibraryViewModel_V2::favoritesShelfViewModel()
{
  assertMainThread("LibraryViewModel_V2.favoritesShelfViewModel");
  if (!favoritesShelfViewModel_)
    favoritesShelfViewModel_ = makeShelf(true);
  return favoritesShelfViewModel_;
}

std::shared_ptr<ShelfViewModel> LibraryViewModel_V2::makeShelf(bool favorites)
{
  return std::make_shared<ShelfViewModel>(favorites ? ShelfViewModel::Config::favorites()
                                                    : ShelfViewModel::Config::myLibrary(),
                                          favorites ? _favoriteBooks : _myLibraryBooks, userMenuViewModel(),
                                          isUpdating.publisher());
}

const std::shared_ptr<UserMenuViewModel>& LibraryViewModel_V2::userMenuViewModel()
{
  assertMainThread("LibraryViewModel_V2.userMenuViewModel");
  if (!userMenuViewModel_)
    userMenuViewModel_ = std::make_shared<UserMenuViewModel>();
  return userMenuViewModel_;
}

Observable<LibraryViewModel_V2::Books> LibraryViewModel_V2::fetchBooks(std::shared_ptr<JQCategory> category,
                                                                       JQLibraryFilterEnum filter,
                                                                       JQLibrarySortOrderEnum sort) const
{
  auto service = libraryService_();
  return catchError(Single<Books>::fromTask([service = std::move(service), category, filter, sort] {
                      return service.getBooks(category, filter, sort);
                    }),
                    Observable<Books>::empty());
}

Observable<LibraryViewModel_V2::Books> LibraryViewModel_V2::fetchFavoriteBooks() const
{
  return catchError(Single<Books>::fromTask([service = libraryService_()] { return favoriteBooksOf(service); }),
                    Observable<Books>::empty());
}

Observable<LibraryViewModel_V2::SearchResults> LibraryViewModel_V2::searchBooks(const std::string& query,
                                                                                const Books& books,
                                                                                JQSearchOptionEnum option) const
{
  return catchError(Single<SearchResults>::fromTask([service = libraryService_(), query, books, option] {
                      return service.search(query, books, option);
                    }),
                    Observable<SearchResults>::just({}));
}

Observable<float> LibraryViewModel_V2::refreshLibrary() const
{
  return Observable<float>(std::make_shared<RefreshProducer>(
      libraryService_().refresh, [failures = _updateFailures](const std::string& reason) { failures.accept(reason); }));
}

const LibraryServiceClient& LibraryViewModel_V2::libraryService() const { return libraryService_(); }
