#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/Sink.h"

#include <cstdint>

// Subscribes to the inner stream made from each outer value, after disposing the
// previous inner subscription (which cancels its task); only the newest inner's
// values pass.
template <class E, class U, class F>
class FlatMapLatestSink final : public Sink<E, U>, public std::enable_shared_from_this<FlatMapLatestSink<E, U, F>> {
public:
  FlatMapLatestSink(std::shared_ptr<Observer<U>> downstream, F makeInner)
      : Sink<E, U>(std::move(downstream)), makeInner_(std::move(makeInner))
  {
  }

  void onNext(const E& value) override
  {
    if (this->isDisposed())
      return;
    auto inner = callHandler(makeInner_, value);
    disposeInner();
    const auto id = ++generation_;
    innerRunning_ = true;
    auto subscription = inner.subscribeObserver(std::make_shared<InnerObserver>(this->shared_from_this(), id));
    // A nested outer value or a disposal during the subscription superseded it.
    if (id == generation_ && innerRunning_ && !this->isDisposed())
      inner_ = subscription.weak();
    else
      subscription.dispose();
  }

  void onCompleted() override
  {
    if (this->isDisposed())
      return;
    outerCompleted_ = true;
    if (!innerRunning_)
      Sink<E, U>::onCompleted();
  }

private:
  class InnerObserver final : public Observer<U> {
  public:
    InnerObserver(std::shared_ptr<FlatMapLatestSink> parent, std::uint64_t id) : parent_(std::move(parent)), id_(id) {}

    void onNext(const U& value) override
    {
      if (parent_->generation_ == id_)
        parent_->forward(value);
    }

    void onError(std::exception_ptr error) override
    {
      if (parent_->generation_ == id_)
        parent_->Sink<E, U>::onError(error);
    }

    void onCompleted() override
    {
      if (parent_->generation_ != id_)
        return;
      parent_->innerRunning_ = false;
      if (parent_->outerCompleted_)
        parent_->Sink<E, U>::onCompleted();
    }

  private:
    const std::shared_ptr<FlatMapLatestSink> parent_;
    const std::uint64_t id_;
  };

  void cancelPending() override { disposeInner(); }

  void disposeInner()
  {
    ++generation_;
    innerRunning_ = false;
    if (auto inner = inner_.lock())
      inner->dispose();
    inner_.reset();
  }

  F makeInner_;
  std::weak_ptr<Subscription> inner_;
  std::uint64_t generation_ = 0;
  bool innerRunning_ = false;
  bool outerCompleted_ = false;
};

template <class E, class U, class F>
class FlatMapLatestProducer final : public Producer<U> {
public:
  FlatMapLatestProducer(std::shared_ptr<Producer<E>> upstream, F makeInner)
      : upstream_(std::move(upstream)), makeInner_(std::move(makeInner))
  {
  }

  Disposable subscribe(const std::shared_ptr<Observer<U>>& observer) override
  {
    auto sink = std::make_shared<FlatMapLatestSink<E, U, F>>(observer, makeInner_);
    if (upstream_)
      sink->attach(upstream_->subscribe(sink));
    return Disposable(sink);
  }

private:
  const std::shared_ptr<Producer<E>> upstream_;
  const F makeInner_;
};

template <class T>
template <class F>
auto Observable<T>::flatMapLatest(F makeInner) const
{
  using V = typename HandlerResult<F, Element>::ValueType;
  using P = FlatMapLatestProducer<Element, ElementOf<V>, F>;
  return Observable<V>(std::make_shared<P>(producer_, std::move(makeInner)));
}
