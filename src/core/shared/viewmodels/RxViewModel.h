#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Observable.h"

#include <optional>

// Base of the reactive view models: a dispose bag that ends the model's subscriptions
// with it, and an `active` flag that the owner sets once it has bound the model.
// didBecomeActive and didBecomeInactive replay the current state to a new subscriber;
// events are delivered inside the setter, after the state has changed. Main thread only.
class RxViewModel : public NSObject {
public:
  RxViewModel();

  virtual bool active() const;
  virtual void setActive(bool active);

  DisposeBag& disposeBag() { return disposeBag_; }
  // Replacing the bag ends the subscriptions of the old one.
  void setDisposeBag(DisposeBag bag) { disposeBag_ = std::move(bag); }
  // Made on first read, starting from the state at that moment.
  const BehaviorSubject<bool>& activeObservable();
  const Observable<void>& didBecomeActive();
  void setDidBecomeActive(Observable<void> stream) { didBecomeActive_ = std::move(stream); }
  const Observable<void>& didBecomeInactive();
  void setDidBecomeInactive(Observable<void> stream) { didBecomeInactive_ = std::move(stream); }

protected:
  virtual bool _active() const { return active_; }
  virtual void set_active(bool active) { active_ = active; }

private:
  Observable<void> eventsWhen(bool state);

  DisposeBag disposeBag_;
  bool active_ = false;
  std::optional<BehaviorSubject<bool>> activeObservable_;
  std::optional<Observable<void>> didBecomeActive_;
  std::optional<Observable<void>> didBecomeInactive_;
};
