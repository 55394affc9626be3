#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"
#include "platform/reactive/Single.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Take.h"

#include <algorithm>

namespace {

constexpr double updateDelaySeconds = 1.0;

// Waits for the first value of a stream: none when the stream ends without one or the
// waiting task is cancelled. Only the awaiter owns the wait's state: the subscription
// keeps its handlers until it goes, so handlers that owned the state would keep it for ever.
template <class T>
class FirstValue {
public:
  explicit FirstValue(Observable<T> stream) : stream_(std::move(stream)), state_(std::make_shared<State>()) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> coroutine) const
  {
    state_->continuation.emplace(coroutine);
    const std::weak_ptr<State> weak = state_;
    const auto resume = [weak] {
      if (const auto state = weak.lock(); state && state->continuation)
        state->continuation->resume();
    };
    state_->subscription = stream_.take(1).subscribe(
        [weak](const ElementOf<T>& value) {
          if (const auto state = weak.lock())
            state->value.emplace(value);
        },
        [resume](std::exception_ptr) { resume(); }, resume);
    state_->continuation->onCancel([weak, resume] {
      if (const auto state = weak.lock())
        state->subscription.dispose();
      resume();
    });
  }
  std::optional<ElementOf<T>> await_resume() const
  {
    state_->subscription.dispose();
    state_->continuation.reset();
    return state_->value;
  }

private:
  struct State {
    ~State() { subscription.dispose(); }

    std::optional<ElementOf<T>> value;
    Disposable subscription;
    std::optional<TaskContinuation> continuation;
  };

  Observable<T> stream_;
  std::shared_ptr<State> state_;
};

} // namespace

void LibraryViewModel_V2::bindLinkHandling(ConfirmDownload confirmDownload)
{
  assertMainThread("LibraryViewModel_V2.bindLinkHandling");
  bookLinkBag.reset();
  auto& bag = bookLinkBag.emplace();
  // The consumers come before the gate, so that a link the gate releases at once
  // while binding (a pending link of an active library) is not lost.
  activeLink.filter([](const Link& link) { return link->isBookRequest(); })
      .subscribe([this, confirmDownload](const Link& link) {
        if (bookLinkBag)
          bookLinkChain(link, confirmDownload)
              .subscribe([this](const BookSelection& selection) { _bookSelected.onNext(selection); })
              .disposed(*bookLinkBag);
      })
      .disposed(bag);
  activeLink.filter([](const Link& link) { return link->isLibraryRequest() && link->isSearchRequest(); })
      .subscribe([this](const Link& link) {
        if (auto terms = link->getSearchTerms(); !terms.empty())
          _libraryTerms.onNext(terms);
      })
      .disposed(bag);
  links.filter([](const Link& link) { return link != nullptr; })
      .subscribe([this](const Link& link) {
        if (active()) {
          activeLink.onNext(link);
        } else if (bookLinkBag) {
          didBecomeActive().take(1).subscribe([this, link] { activeLink.onNext(link); }).disposed(*bookLinkBag);
        }
      })
      .disposed(bag);
}

Observable<LibraryViewModel_V2::BookSelection> LibraryViewModel_V2::bookLinkChain(const Link& link,
                                                                                  const ConfirmDownload& confirmDownload)
{
  return catchError(Single<BookSelection>::fromTask([weak = weakSelf(), link, confirmDownload] {
                      return runBookLink(weak, link, confirmDownload);
                    }),
                    Observable<BookSelection>::empty());
}

Task<std::shared_ptr<Book>> LibraryViewModel_V2::findLinkedBook(std::string isbn)
{
  Books books;
  try {
    auto fetching = libraryService_().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title);
    books = co_await fetching;
  } catch (...) {
    // A library that cannot answer counts as one without the book.
  }
  const auto found = std::find_if(books.begin(), books.end(),
                                  [&isbn](const std::shared_ptr<Book>& book) { return book && book->id() == isbn; });
  co_return found == books.end() ? nullptr : *found;
}

// Holds the model until the chain ends; unbinding cancels the chain.
Task<LibraryViewModel_V2::BookSelection> LibraryViewModel_V2::runBookLink(std::weak_ptr<LibraryViewModel_V2> weak,
                                                                          Link link, ConfirmDownload confirmDownload)
{
  const auto self = weak.lock();
  if (!self)
    throw CancellationError();
  std::exception_ptr failure;
  try {
    const auto isbn = link->getIsbn(false);
    auto finding = self->findLinkedBook(isbn);
    auto book = co_await finding;
    if (!book) {
      auto pause = Task<>::sleep(updateDelaySeconds);
      co_await pause;
      self->updateAction.execute();
      FirstValue<bool> updated(self->updateAction.executing().filter([](bool executing) { return !executing; }));
      co_await updated;
      Task<>::checkCancellation();
      auto findingAgain = self->findLinkedBook(isbn);
      book = co_await findingAgain;
      if (!book)
        throw LinkProcessingError::bookNotLicensed;
    }
    const auto known = self->_bookMap.find(book->id());
    if (known == self->_bookMap.end())
      throw CancellationError();
    const auto model = known->second;
    if (!book->isDownloaded()) {
      FirstValue<bool> asking(confirmDownload ? confirmDownload() : Observable<bool>::just(false));
      const auto answer = co_await asking;
      Task<>::checkCancellation();
      if (!answer || !*answer)
        throw LinkProcessingError::bookDownloadRefused;
      auto downloading = model->downloadAsset();
      co_await downloading;
      Task<>::checkCancellation();
    }
    co_return BookSelection{model, link};
  } catch (const LinkProcessingError& error) {
    if (error == LinkProcessingError::bookDownloadRefused)
      os_log(OSLogType::default_, Log::general(), "user rejected download");
    else
      self->_errors.accept({NSLocalizedString("BookLinkOpenErrorTitle"), NSLocalizedString("BookLinkOpenErrorMsg")});
  } catch (const CancellationError&) {
  } catch (...) {
    os_log(OSLogType::error, Log::error(), "Unexpected error terminated book link chain");
  }
  throw CancellationError();
}
