#include "platform/reactive/DisposeBag.h"

DisposeBag::~DisposeBag() { disposeAll(); }

DisposeBag::DisposeBag(DisposeBag&& other) noexcept : disposables_(std::move(other.disposables_))
{
  other.disposables_.clear();
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept
{
  if (this != &other) {
    disposeAll();
    disposables_ = std::move(other.disposables_);
    other.disposables_.clear();
  }
  return *this;
}

void DisposeBag::insert(Disposable disposable) { disposables_.push_back(std::move(disposable)); }

void DisposeBag::disposeAll()
{
  // Taken out first: a disposal may release objects that insert into this bag.
  auto disposables = std::move(disposables_);
  disposables_.clear();
  for (auto it = disposables.rbegin(); it != disposables.rend(); ++it)
    it->dispose();
}
