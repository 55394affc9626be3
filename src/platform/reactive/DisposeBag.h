#pragma once

#include "platform/reactive/Disposable.h"

#include <vector>

// Owns subscriptions and ends them, newest first, when it goes. Assigning a new bag
// ends the old bag's subscriptions (the re-bind idiom).
class DisposeBag {
public:
  DisposeBag() = default;
  ~DisposeBag();
  DisposeBag(DisposeBag&& other) noexcept;
  DisposeBag& operator=(DisposeBag&& other) noexcept;
  DisposeBag(const DisposeBag&) = delete;
  DisposeBag& operator=(const DisposeBag&) = delete;

  void insert(Disposable disposable);

private:
  void disposeAll();

  std::vector<Disposable> disposables_;
};
