#pragma once

#include "platform/foundation/DispatchSource.h"

#include <functional>
#include <memory>

// A source of memory-pressure events. Events that arrive are merged until the handler
// runs, on a later turn of the main queue; nothing is delivered before resume() or
// after cancel(). Main thread only.
class DispatchSourceMemoryPressure : public std::enable_shared_from_this<DispatchSourceMemoryPressure> {
public:
  using MemoryPressureEvent = DispatchSource::MemoryPressureEvent;

  virtual ~DispatchSourceMemoryPressure();
  DispatchSourceMemoryPressure(const DispatchSourceMemoryPressure&) = delete;
  DispatchSourceMemoryPressure& operator=(const DispatchSourceMemoryPressure&) = delete;

  void setEventHandler(std::function<void()> handler);
  // Starts delivery; events merged while suspended are delivered then.
  void resume();
  // Stops delivery for good, also of events already merged.
  void cancel();
  bool isCancelled() const { return cancelled_; }

  // The levels the handler is called for (several when more arrived before it ran);
  // afterwards the last delivered set.
  MemoryPressureEvent data() const { return data_; }
  MemoryPressureEvent mask() const { return mask_; }

protected:
  explicit DispatchSourceMemoryPressure(MemoryPressureEvent mask);

  // Backends report levels here; levels outside the mask are ignored.
  void deliver(MemoryPressureEvent events);
  // Called once, at the first resume(), and once at cancel().
  virtual void started() {}
  virtual void stopped() {}

private:
  void scheduleHandler();

  MemoryPressureEvent mask_;
  MemoryPressureEvent pending_;
  MemoryPressureEvent data_;
  std::function<void()> handler_;
  bool resumed_ = false;
  bool cancelled_ = false;
  bool handlerScheduled_ = false;
};
