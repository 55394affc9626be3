#include "platform/reactive/Disposable.h"

#include "platform/reactive/DisposeBag.h"

Disposable::Disposable(std::shared_ptr<Subscription> subscription)
    : subscription_(std::move(subscription))
{
}

void Disposable::dispose() const
{
  if (subscription_)
    subscription_->dispose();
}

void Disposable::disposed(DisposeBag& bag) const { bag.insert(*this); }
