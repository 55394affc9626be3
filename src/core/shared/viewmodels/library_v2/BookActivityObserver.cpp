#include "core/shared/viewmodels/library_v2/BookActivityObserver.h"

#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/Throttle.h"

BookActivityObserver::BookActivityObserver()
{
  assertMainThread("BookActivityObserver.init");
  // The subscription ends with the observer, so no notice reaches a subject that is gone.
  auto subject = recentActivity_;
  libraryService_()
      .observeBookActivity()
      .sink([subject](const std::string& notice) { subject.onNext(notice); })
      .store(cancellables_);
}

Observable<std::string> BookActivityObserver::recentActivity() const
{
  // Repeats are dropped before the empty notices are, so an empty notice between two
  // equal ones lets the second through.
  return recentActivity_.distinctUntilChanged().filter([](const std::string& notice) { return !notice.empty(); });
}

Observable<void> BookActivityObserver::libraryDidChange() const
{
  return recentActivity_.filter([](const std::string& notice) { return notice.empty(); })
      .throttle(libraryChangePeriod, true)
      .map([](const std::string&) {});
}

Observable<void> BookActivityObserver::activityDidChange() const
{
  return Observable<void>::merge(recentActivity().map([](const std::string&) {}), libraryDidChange());
}
