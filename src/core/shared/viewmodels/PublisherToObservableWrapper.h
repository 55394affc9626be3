#pragma once

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Observer.h"

#include <memory>
#include <utility>

// A never-failing publisher seen as an observable: each observer gets a subscription
// of its own, with the values as next events and the finish as completion, on
// whatever thread the publisher delivers them.
template <class T>
class PublisherToObservableWrapper {
public:
  explicit PublisherToObservableWrapper(AnyPublisher<T> publisher) : publisher(std::move(publisher)) {}

  AnyPublisher<T> publisher;

  // Disposing it cancels this observer's subscription only.
  Disposable subscribe(const std::shared_ptr<Observer<ElementOf<T>>>& observer) const
  {
    return publisher.subscribeObserver(observer);
  }
  Observable<T> asObservable() const { return publisher; }
};
