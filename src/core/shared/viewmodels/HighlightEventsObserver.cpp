#include "core/shared/viewmodels/HighlightEventsObserver.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/Book.h"
#include "platform/reactive/operators/Filter.h"

std::shared_ptr<HighlightEventsObserver> HighlightEventsObserver::make(std::shared_ptr<Book> book,
                                                                       std::vector<JQBookTextRange> filter)
{
  auto observer = std::make_shared<HighlightEventsObserver>(std::move(book));
  observer->setFilter(std::move(filter));
  return observer;
}

HighlightEventsObserver::HighlightEventsObserver(std::shared_ptr<Book> book) : book(std::move(book)) {}

void HighlightEventsObserver::setFilter(std::vector<JQBookTextRange> filter)
{
  filter_ = std::move(filter);
  observe(filter_);
}

void HighlightEventsObserver::observe(const std::vector<JQBookTextRange>& filter)
{
  if (connection_)
    connection_->closeConnection();
  connection_ =
      book->observeHighlights(filter, std::static_pointer_cast<HighlightEventsObserver>(shared_from_this()));
}

void HighlightEventsObserver::notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection)
{
  assertMainThread("HighlightEventsObserver.notifyChanged");
  highlights_.accept(collection);
}

Observable<std::shared_ptr<JQHighlightCollection>> HighlightEventsObserver::highlights() const
{
  return highlights_.filter([](const std::shared_ptr<JQHighlightCollection>& collection) { return collection != nullptr; });
}
