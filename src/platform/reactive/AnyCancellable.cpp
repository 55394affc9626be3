#include "platform/reactive/AnyCancellable.h"

#include <utility>

AnyCancellable::AnyCancellable(Disposable disposable) : disposable_(std::move(disposable)) {}

AnyCancellable::~AnyCancellable() { cancel(); }

AnyCancellable::AnyCancellable(AnyCancellable&& other) noexcept
    : disposable_(std::exchange(other.disposable_, Disposable()))
{
}

AnyCancellable& AnyCancellable::operator=(AnyCancellable&& other) noexcept
{
  if (this != &other) {
    cancel();
    disposable_ = std::exchange(other.disposable_, Disposable());
  }
  return *this;
}

void AnyCancellable::cancel() { std::exchange(disposable_, Disposable()).dispose(); }

void AnyCancellable::store(Cancellables& list) { list.push_back(std::move(*this)); }
