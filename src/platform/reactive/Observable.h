#pragma once

#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/HandlerCall.h"
#include "platform/reactive/LambdaObserver.h"
#include "platform/reactive/Producer.h"
#include "platform/reactive/Unit.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class MainScheduler;
template <class T>
class Driver;
template <class T>
class Signal;

// A stream of T (`void`: events without a value). It is a recipe: each subscription
// runs the chain afresh with its own state, unless the chain shares (share, Driver,
// Signal). Delivery is synchronous on the main thread unless an operator says
// otherwise. The publisher vocabulary's AnyPublisher is the same type.
//
// Each operator is defined in its own header under operators/ (the conversions in
// Driver.h and Signal.h), which its callers include. The operators are declared
// inline so that a call without that header fails to build rather than linking to
// another file's instance.
template <class T>
class Observable {
public:
  using ValueType = T;
  using Element = ElementOf<T>;

  // A stream that never emits.
  Observable() = default;
  explicit Observable(std::shared_ptr<Producer<Element>> producer) : producer_(std::move(producer)) {}

  // The value, then completion.
  static inline Observable just(Element value = Element());
  // Completion at once.
  static inline Observable empty();
  // Every value of the sources as it comes (2 to 7 sources, subscribed in argument
  // order); completes when all have completed; the first error ends it.
  template <class... Rest>
  static inline Observable merge(const Observable& first, const Rest&... rest);

  Disposable subscribeObserver(const std::shared_ptr<Observer<Element>>& observer) const
  {
    return producer_ ? producer_->subscribe(observer) : Disposable();
  }

  // Terminal operators. A handler takes the value, or nothing; the weak-owner forms
  // take the owner first and are skipped once it is gone.
  template <class F>
  Disposable subscribe(F onNext) const;
  Disposable subscribe(std::function<void(const Element&)> onNext, std::function<void(std::exception_ptr)> onError,
                       std::function<void()> onCompleted = nullptr) const;
  template <class O, class F>
  Disposable subscribe(std::weak_ptr<O> owner, F onNext) const;
  template <class F>
  Disposable drive(F onNext) const { return subscribe(std::move(onNext)); }
  template <class O, class F>
  Disposable drive(std::weak_ptr<O> owner, F onNext) const { return subscribe(std::move(owner), std::move(onNext)); }
  template <class F>
  AnyCancellable sink(F receiveValue) const { return AnyCancellable(subscribe(std::move(receiveValue))); }
  template <class O, class F>
  AnyCancellable sink(std::weak_ptr<O> owner, F receiveValue) const
  {
    return AnyCancellable(subscribe(std::move(owner), std::move(receiveValue)));
  }
  // Into a relay or subject (accept / onNext / send), or into a handler.
  template <class Target>
  Disposable bind(Target target) const;
  template <class O, class F>
  Disposable bind(std::weak_ptr<O> owner, F onNext) const { return subscribe(std::move(owner), std::move(onNext)); }

  Observable asObservable() const { return *this; }
  Observable eraseToAnyPublisher() const { return *this; }

  template <class F>
  inline auto map(F transform) const;
  template <class F>
  inline Observable filter(F isIncluded) const;
  // Keeps the present results of `transform` (an optional), unwrapped.
  template <class F>
  inline auto compactMap(F transform) const;
  // For a stream of optionals: keeps the present ones, unwrapped.
  inline auto compactMap() const;
  template <class F>
  inline auto flatMapLatest(F makeInner) const;
  template <class U>
  inline Observable<std::tuple<T, U>> withLatestFrom(const Observable<U>& other) const;
  template <class U, class F>
  inline auto withLatestFrom(const Observable<U>& other, F combine) const;

  // A value replayed at subscription counts.
  inline Observable skip(std::size_t count) const;
  Observable dropFirst(std::size_t count = 1) const { return skip(count); }
  inline Observable take(std::size_t count) const;
  Observable first() const { return take(1); }
  template <class U>
  inline Observable takeUntil(const Observable<U>& trigger) const;
  template <class U>
  Observable prefix(const Observable<U>& untilOutputFrom) const { return takeUntil(untilOutputFrom); }

  // A value passes when it differs from the last value that passed.
  inline Observable distinctUntilChanged() const;
  template <class C>
  inline Observable distinctUntilChanged(C isEqual) const;
  Observable removeDuplicates() const { return distinctUntilChanged(); }
  template <class C>
  Observable removeDuplicates(C isDuplicate) const { return distinctUntilChanged(std::move(isDuplicate)); }

  inline Observable throttle(double interval, bool latest) const;
  inline Observable debounce(double interval) const;
  inline Observable delay(double interval) const;
  // Synchronous: every delivery already happens on the main thread.
  Observable observeOn(const MainScheduler&) const { return *this; }
  // One extra turn: each event is posted to the main scheduler. Every queue and run
  // loop here is the main one, so the argument only documents the call site.
  template <class MainQueue>
  Observable receive(const MainQueue&) const { return receiveOnMain(); }
  inline Observable receiveOnMain() const;
  // One upstream subscription for all subscribers while any is connected; the
  // last value (replay 1) is handed to a later subscriber.
  inline Observable share(std::size_t replay = 0) const;

  inline Driver<T> asDriver(const Element& onErrorJustReturn) const;
  inline Driver<T> asDriver(const Driver<T>& onErrorDriveWith) const;
  inline Signal<T> asSignal(const Element& onErrorJustReturn) const;
  inline Signal<T> asSignal(const Signal<T>& onErrorSignalWith) const;

  const std::shared_ptr<Producer<Element>>& producer() const { return producer_; }

private:
  std::shared_ptr<Producer<Element>> producer_;
};

template <class T>
using AnyPublisher = Observable<T>;

// Chains with a subscription made by `subscribe`: the handler's end owns nothing of
// the source.
template <class E>
Disposable subscribeHandlers(const std::shared_ptr<Producer<E>>& producer, std::function<void(const E&)> onNext,
                             std::function<void(std::exception_ptr)> onError, std::function<void()> onCompleted)
{
  auto observer = std::make_shared<LambdaObserver<E>>(std::move(onNext), std::move(onError), std::move(onCompleted));
  if (producer)
    observer->attach(producer->subscribe(observer));
  return Disposable(std::move(observer));
}

template <class T>
template <class F>
Disposable Observable<T>::subscribe(F onNext) const
{
  return subscribeHandlers<Element>(
      producer_, [handler = std::move(onNext)](const Element& value) mutable { callHandler(handler, value); },
      nullptr, nullptr);
}

template <class T>
Disposable Observable<T>::subscribe(std::function<void(const Element&)> onNext,
                                    std::function<void(std::exception_ptr)> onError,
                                    std::function<void()> onCompleted) const
{
  return subscribeHandlers<Element>(producer_, std::move(onNext), std::move(onError), std::move(onCompleted));
}

template <class T>
template <class O, class F>
Disposable Observable<T>::subscribe(std::weak_ptr<O> owner, F onNext) const
{
  return subscribeHandlers<Element>(
      producer_,
      [owner = std::move(owner), handler = std::move(onNext)](const Element& value) mutable {
        if (auto strong = owner.lock())
          callOwnerHandler(handler, strong, value);
      },
      nullptr, nullptr);
}

template <class T>
template <class Target>
Disposable Observable<T>::bind(Target target) const
{
  if constexpr (std::is_invocable_v<Target&, const Element&> || std::is_invocable_v<Target&>) {
    return subscribe(std::move(target));
  } else {
    return subscribe([target = std::move(target)](const Element& value) {
      if constexpr (requires { target.accept(value); })
        target.accept(value);
      else if constexpr (requires { target.onNext(value); })
        target.onNext(value);
      else
        target.send(value);
    });
  }
}
