#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/CatchError.h"
#include "platform/reactive/operators/Just.h"
#include "platform/reactive/operators/Share.h"

// A main-thread stream that never fails: one shared upstream subscription, and the
// last value handed to a later subscriber while any subscriber is connected. Each
// conversion makes a new driver.
template <class T>
class Driver : public Observable<T> {
public:
  using Element = ElementOf<T>;

  Driver() = default;
  // `neverFailing` must not fail; the conversions below make sure of it.
  explicit Driver(const Observable<T>& neverFailing) : Observable<T>(neverFailing.share(1)) {}

  static Driver just(Element value = Element()) { return Driver(Observable<T>::just(std::move(value))); }
  static Driver empty() { return Driver(Observable<T>::empty()); }
};

template <class T>
Driver<T> Observable<T>::asDriver(const Element& onErrorJustReturn) const
{
  return Driver<T>(catchError(*this, Observable::just(onErrorJustReturn)));
}

template <class T>
Driver<T> Observable<T>::asDriver(const Driver<T>& onErrorDriveWith) const
{
  return Driver<T>(catchError(*this, static_cast<const Observable&>(onErrorDriveWith)));
}
