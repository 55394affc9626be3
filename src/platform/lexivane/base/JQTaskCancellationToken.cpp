#include "platform/lexivane/base/JQTaskCancellationToken.h"

#include <utility>

JQTaskCancellationToken::JQTaskCancellationToken(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}

void JQTaskCancellationToken::cancel()
{
  if (cancelled_)
    return;
  cancelled_ = true;
  if (auto action = std::exchange(onCancel_, nullptr))
    action();
}
