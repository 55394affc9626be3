#include "core/shared/viewmodels/RxViewModel.h"

#include "platform/foundation/MainThread.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Map.h"

RxViewModel::RxViewModel() { assertMainThread("RxViewModel.init"); }

bool RxViewModel::active() const
{
  assertMainThread("RxViewModel.active");
  return _active();
}

void RxViewModel::setActive(bool active)
{
  assertMainThread("RxViewModel.setActive");
  if (_active() == active)
    return;
  set_active(active);
  activeObservable().onNext(_active());
}

const BehaviorSubject<bool>& RxViewModel::activeObservable()
{
  assertMainThread("RxViewModel.activeObservable");
  if (!activeObservable_)
    activeObservable_.emplace(active());
  return *activeObservable_;
}

// The chain holds the subject, not the model, so it keeps no model alive.
Observable<void> RxViewModel::eventsWhen(bool state)
{
  return activeObservable().asObservable().filter([state](bool value) { return value == state; }).map([](bool) {});
}

const Observable<void>& RxViewModel::didBecomeActive()
{
  assertMainThread("RxViewModel.didBecomeActive");
  if (!didBecomeActive_)
    didBecomeActive_ = eventsWhen(true);
  return *didBecomeActive_;
}

const Observable<void>& RxViewModel::didBecomeInactive()
{
  assertMainThread("RxViewModel.didBecomeInactive");
  if (!didBecomeInactive_)
    didBecomeInactive_ = eventsWhen(false);
  return *didBecomeInactive_;
}
