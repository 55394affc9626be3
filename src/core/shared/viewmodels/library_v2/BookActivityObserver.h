#pragma once

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "platform/dependencies/Dependency.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/PublishSubject.h"

#include <string>

// The library service's activity notices as change signals for the library model. A
// non-empty notice is activity on a book, an empty one a change of the book list.
// Each read of a property builds a chain of its own, with its own repeat suppression
// and throttle.
class BookActivityObserver {
public:
  // Follows the library service from now on, for the observer's life.
  BookActivityObserver();

  // The non-empty notices, without direct repeats.
  Observable<std::string> recentActivity() const;
  // The empty notices, at most one per 3 s; the last one held back is delivered when
  // the period ends.
  Observable<void> libraryDidChange() const;
  // Both of the above as one signal.
  Observable<void> activityDidChange() const;

  static constexpr double libraryChangePeriod = 3.0;

private:
  PublishSubject<std::string> recentActivity_;
  Cancellables cancellables_;
  DEPENDENCY(LibraryServiceClient, libraryService_);
};
