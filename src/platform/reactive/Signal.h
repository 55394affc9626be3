#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/operators/CatchError.h"
#include "platform/reactive/operators/Just.h"
#include "platform/reactive/operators/Share.h"

// Like a Driver, without replay: a late subscriber gets only later values.
template <class T>
class Signal : public Observable<T> {
public:
  using Element = ElementOf<T>;

  Signal() = default;
  // `neverFailing` must not fail; the conversions below make sure of it.
  explicit Signal(const Observable<T>& neverFailing) : Observable<T>(neverFailing.share(0)) {}

  static Signal just(Element value = Element()) { return Signal(Observable<T>::just(std::move(value))); }
  static Signal empty() { return Signal(Observable<T>::empty()); }
};

template <class T>
Signal<T> Observable<T>::asSignal(const Element& onErrorJustReturn) const
{
  return Signal<T>(catchError(*this, Observable::just(onErrorJustReturn)));
}

template <class T>
Signal<T> Observable<T>::asSignal(const Signal<T>& onErrorSignalWith) const
{
  return Signal<T>(catchError(*this, static_cast<const Observable&>(onErrorSignalWith)));
}
