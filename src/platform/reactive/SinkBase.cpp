#include "platform/reactive/SinkBase.h"

void SinkBase::dispose()
{
  if (disposed_)
    return;
  disposed_ = true;
  cancelPending();
  auto upstreams = std::move(upstreams_);
  upstreams_.clear();
  for (const auto& upstream : upstreams) {
    if (auto subscription = upstream.lock())
      subscription->dispose();
  }
}

void SinkBase::attach(const Disposable& upstream)
{
  if (disposed_)
    upstream.dispose();
  else
    upstreams_.push_back(upstream.weak());
}
