#include "platform/lexivane/books/Book.h"

#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/reactive/CurrentValueSubject.h"

#include <functional>
#include <utility>

namespace {

// Passes each collection the book delivers on to a subscription's own subject.
template <class Collection, class Delegate>
class Forwarder : public Delegate {
public:
  explicit Forwarder(CurrentValueSubject<std::shared_ptr<Collection>> subject) : subject_(std::move(subject)) {}
  void notifyChanged(const std::shared_ptr<Collection>& collection) override { subject_.send(collection); }

private:
  CurrentValueSubject<std::shared_ptr<Collection>> subject_;
};

// One subscription: the observation it opened, closed when the subscription ends. The
// book holds its delegate weakly, so the subscription's own delivery keeps it alive
// until it is disposed.
struct Observation : Subscription {
  Disposable delivery;
  std::shared_ptr<void> delegate;
  std::shared_ptr<JQObserverConnection> connection;

  // Dropping the delivery ends the cycle through the subscription's observer; this
  // object may go with the local at the end, after it is no longer touched.
  void dispose() override
  {
    if (auto open = std::exchange(connection, nullptr))
      open->closeConnection();
    delegate.reset();
    auto ending = std::exchange(delivery, Disposable());
    ending.dispose();
  }
};

template <class E>
class KeepingObserver : public Observer<E> {
public:
  KeepingObserver(std::shared_ptr<Observer<E>> target, std::shared_ptr<Observation> kept)
      : target_(std::move(target)), kept_(std::move(kept))
  {
  }
  void onNext(const E& value) override { target_->onNext(value); }
  void onError(std::exception_ptr error) override { target_->onError(error); }
  void onCompleted() override { target_->onCompleted(); }

private:
  std::shared_ptr<Observer<E>> target_;
  std::shared_ptr<Observation> kept_;
};

// Every subscriber starts with none and hears what its own observation delivers.
template <class Collection, class Delegate>
class ObservationProducer : public Producer<std::shared_ptr<Collection>> {
public:
  using Open = std::function<std::shared_ptr<JQObserverConnection>(const std::shared_ptr<Delegate>&)>;
  using Keep = std::function<void(const std::shared_ptr<Subscription>&)>;

  ObservationProducer(Open open, Keep keep) : open_(std::move(open)), keep_(std::move(keep)) {}

  Disposable subscribe(const std::shared_ptr<Observer<std::shared_ptr<Collection>>>& observer) override
  {
    CurrentValueSubject<std::shared_ptr<Collection>> subject{std::shared_ptr<Collection>()};
    auto delegate = std::make_shared<Forwarder<Collection, Delegate>>(subject);
    auto observation = std::make_shared<Observation>();
    observation->delivery =
        subject.subscribeObserver(std::make_shared<KeepingObserver<std::shared_ptr<Collection>>>(observer, observation));
    observation->delegate = delegate;
    observation->connection = open_(delegate);
    keep_(observation);
    return Disposable(std::move(observation));
  }

private:
  Open open_;
  Keep keep_;
};

template <class Collection, class Delegate>
Observable<std::shared_ptr<Collection>> observationStream(
    typename ObservationProducer<Collection, Delegate>::Open open,
    typename ObservationProducer<Collection, Delegate>::Keep keep)
{
  return Observable<std::shared_ptr<Collection>>(
      std::make_shared<ObservationProducer<Collection, Delegate>>(std::move(open), std::move(keep)));
}

} // namespace

Book::~Book()
{
  // An observation and its subject hold each other until disposed: one whose
  // subscriber let go of it without disposing would otherwise outlive both sides.
  for (const auto& kept : std::exchange(observations_, {}))
    if (const auto observation = kept.lock())
      observation->dispose();
}

void Book::keepObservation(const std::shared_ptr<Subscription>& observation)
{
  std::erase_if(observations_, [](const auto& kept) { return kept.expired(); });
  observations_.push_back(observation);
}

HighlightsPublisher Book::hightlightsPublisher(const TextRanges& ranges)
{
  return observationStream<JQHighlightCollection, JQHighlightEventsDelegate>(
      [book = weak_from_this(), ranges](const std::shared_ptr<JQHighlightEventsDelegate>& delegate) {
        const auto strong = book.lock();
        return strong ? strong->observeHighlights(ranges, delegate) : nullptr;
      },
      keepingIn(weak_from_this()));
}

BookmarksPublisher Book::bookmarksPublisher(std::int32_t kind, const TextRanges& ranges)
{
  return observationStream<JQBookmarkCollection, JQBookmarkEventsDelegate>(
      [book = weak_from_this(), kind, ranges](const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) {
        const auto strong = book.lock();
        if (!strong)
          return std::shared_ptr<JQObserverConnection>();
        switch (kind) {
        case 0: return strong->observeUserBookmarks(ranges, delegate);
        case 1: return strong->observeAutomaticBookmarks(ranges, delegate);
        case 2: return strong->observeNoteBookmarks(ranges, delegate);
        default: return std::shared_ptr<JQObserverConnection>();
        }
      },
      keepingIn(weak_from_this()));
}

std::function<void(const std::shared_ptr<Subscription>&)> Book::keepingIn(std::weak_ptr<Book> book)
{
  return [book = std::move(book)](const std::shared_ptr<Subscription>& observation) {
    if (const auto strong = book.lock())
      strong->keepObservation(observation);
  };
}
