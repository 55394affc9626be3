#include "platform/foundation/DispatchWorkItem.h"

struct DispatchWorkItem::State {
  std::function<void()> work;
  bool cancelled = false;
};

DispatchWorkItem::DispatchWorkItem(std::function<void()> work) : state_(std::make_shared<State>())
{
  state_->work = std::move(work);
}

void DispatchWorkItem::perform() const
{
  if (state_->cancelled || !state_->work)
    return;
  auto work = state_->work; // the block may cancel its own item
  work();
}

void DispatchWorkItem::cancel() const
{
  state_->cancelled = true;
  state_->work = nullptr;
}

bool DispatchWorkItem::isCancelled() const { return state_->cancelled; }
