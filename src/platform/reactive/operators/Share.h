#pragma once

#include "platform/reactive/Observable.h"
#include "platform/reactive/SubscriberList.h"

#include <optional>

// One upstream subscription fanned out to every subscriber. It connects with the
// first subscriber and disconnects (forgetting the replayed value) when the last
// one leaves or the upstream ends; the next subscriber then connects afresh.
template <class E>
class ShareConnection final : public SubscriberList, public Observer<E> {
public:
  explicit ShareConnection(bool replay) : replay_(replay) {}

  bool isOver() const { return disconnected_ || hasEnded(); }

  // The upstream is passed in rather than kept: the upstream owns this connection.
  Disposable join(const std::shared_ptr<Observer<E>>& observer, Producer<E>* upstream)
  {
    auto entry = add(observer);
    if (!entry)
      return Disposable();
    if (last_) {
      E value = *last_;
      if (entry->active)
        observer->onNext(value);
    }
    if (!connected_ && entry->active) {
      connected_ = true;
      auto self = std::static_pointer_cast<ShareConnection>(shared_from_this());
      if (upstream)
        upstreamSubscription_ = upstream->subscribe(self).weak();
    }
    return Disposable(entry);
  }

  void onNext(const E& value) override
  {
    if (replay_)
      last_ = value;
    send(value);
  }
  void onError(std::exception_ptr error) override { sendError(error); }
  void onCompleted() override { sendCompleted(); }

private:
  void lastSubscriberLeft() override
  {
    disconnected_ = true;
    last_.reset();
    if (auto upstream = upstreamSubscription_.lock())
      upstream->dispose();
  }

  const bool replay_;
  bool connected_ = false;
  bool disconnected_ = false;
  std::optional<E> last_;
  std::weak_ptr<Subscription> upstreamSubscription_;
};

template <class E>
class ShareProducer final : public Producer<E> {
public:
  ShareProducer(std::shared_ptr<Producer<E>> upstream, bool replay) : upstream_(std::move(upstream)), replay_(replay) {}

  Disposable subscribe(const std::shared_ptr<Observer<E>>& observer) override
  {
    if (!connection_ || connection_->isOver())
      connection_ = std::make_shared<ShareConnection<E>>(replay_);
    auto connection = connection_;
    return connection->join(observer, upstream_.get());
  }

private:
  const std::shared_ptr<Producer<E>> upstream_;
  const bool replay_;
  std::shared_ptr<ShareConnection<E>> connection_;
};

template <class T>
Observable<T> Observable<T>::share(std::size_t replay) const
{
  return Observable(std::make_shared<ShareProducer<Element>>(producer_, replay > 0));
}
