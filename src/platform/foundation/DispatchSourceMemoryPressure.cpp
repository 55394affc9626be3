#include "platform/foundation/DispatchSourceMemoryPressure.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

DispatchSourceMemoryPressure::DispatchSourceMemoryPressure(MemoryPressureEvent mask) : mask_(mask) {}

DispatchSourceMemoryPressure::~DispatchSourceMemoryPressure() = default;

void DispatchSourceMemoryPressure::setEventHandler(std::function<void()> handler)
{
  assertMainThread("DispatchSourceMemoryPressure::setEventHandler");
  handler_ = std::move(handler);
}

void DispatchSourceMemoryPressure::resume()
{
  assertMainThread("DispatchSourceMemoryPressure::resume");
  if (resumed_ || cancelled_)
    return;
  resumed_ = true;
  started();
  scheduleHandler();
}

void DispatchSourceMemoryPressure::cancel()
{
  assertMainThread("DispatchSourceMemoryPressure::cancel");
  if (cancelled_)
    return;
  cancelled_ = true;
  pending_ = {};
  stopped();
}

void DispatchSourceMemoryPressure::deliver(MemoryPressureEvent events)
{
  events = events & mask_;
  if (cancelled_ || events.isEmpty())
    return;
  pending_ = pending_ | events;
  scheduleHandler();
}

void DispatchSourceMemoryPressure::scheduleHandler()
{
  if (!resumed_ || cancelled_ || handlerScheduled_ || pending_.isEmpty())
    return;
  handlerScheduled_ = true;
  MainScheduler::main().post([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self)
      return;
    self->handlerScheduled_ = false;
    if (self->cancelled_ || self->pending_.isEmpty())
      return;
    self->data_ = self->pending_;
    self->pending_ = {};
    if (self->handler_) {
      const auto handler = self->handler_;
      handler();
    }
  });
}
