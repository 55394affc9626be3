#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <vector>

class Book;
class JQHighlightCollection;
class JQObserverConnection;

// Follows a book's highlights, limited to some text ranges (none: the whole book).
// Main thread.
class HighlightEventsObserver : public NSObject, public JQHighlightEventsDelegate {
public:
  // Starts observing at once.
  static std::shared_ptr<HighlightEventsObserver> make(std::shared_ptr<Book> book,
                                                       std::vector<JQBookTextRange> filter);
  explicit HighlightEventsObserver(std::shared_ptr<Book> book);

  const std::vector<JQBookTextRange>& filter() const { return filter_; }
  // Observes again with this filter.
  void setFilter(std::vector<JQBookTextRange> filter);
  void notifyChanged(const std::shared_ptr<JQHighlightCollection>& collection) override;

  // The latest collection at once, when one has come, then each new one.
  Observable<std::shared_ptr<JQHighlightCollection>> highlights() const;

  const std::shared_ptr<Book> book;

private:
  void observe(const std::vector<JQBookTextRange>& filter);

  BehaviorRelay<std::shared_ptr<JQHighlightCollection>> highlights_;
  std::shared_ptr<JQObserverConnection> connection_;
  std::vector<JQBookTextRange> filter_;
};
